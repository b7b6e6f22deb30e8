# The EXIF value texts, read from the program folder.
set(exif_ini_out ${CAPSILO_PROGRAM_DIR}/exif.ini)
add_custom_command(OUTPUT ${exif_ini_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/exif.ini ${exif_ini_out}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/exif.ini
  COMMENT "EXIF value texts exif.ini")
add_custom_target(exif_ini ALL DEPENDS ${exif_ini_out})
