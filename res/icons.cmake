# The program's own icons: res/icons/ and the quick-access, save, colour
# swatch and tooltip background pictures in <program folder>/res/, the
# "ready" mark in the program folder itself; res/draw-icons draws them all.
file(GLOB icon_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icons/*.png)
set(icon_pairs)
set(icon_outputs)
foreach(file IN LISTS icon_files)
  get_filename_component(name ${file} NAME)
  list(APPEND icon_pairs ${file} ${CAPSILO_PROGRAM_DIR}/res/icons/${name})
endforeach()
foreach(name Undo.png Redo.png Save.ico PicColor.png TTBack.png)
  list(APPEND icon_pairs ${CMAKE_CURRENT_LIST_DIR}/${name} ${CAPSILO_PROGRAM_DIR}/res/${name})
endforeach()
list(APPEND icon_pairs ${CMAKE_CURRENT_LIST_DIR}/Bereit1616.png ${CAPSILO_PROGRAM_DIR}/Bereit1616.png)
while(icon_pairs)
  list(POP_FRONT icon_pairs from to)
  add_custom_command(OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${to}
    DEPENDS ${from})
  list(APPEND icon_outputs ${to})
endwhile()
add_custom_target(program_icons ALL DEPENDS ${icon_outputs})
