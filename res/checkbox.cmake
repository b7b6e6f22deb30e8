# The check box's seven state pictures in <program folder>/res/checkbox/;
# res/checkbox/draw-pictures draws them.
set(check_picture_outputs)
foreach(name imgBlankRed imgRedCheck imgBlankCheck imgBlueCheck imgGreenCheck imgGrayUnChecked imgGrayChecked)
  set(out ${CAPSILO_PROGRAM_DIR}/res/checkbox/${name}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/checkbox/${name}.png ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/checkbox/${name}.png)
  list(APPEND check_picture_outputs ${out})
endforeach()
add_custom_target(check_pictures ALL DEPENDS ${check_picture_outputs})
