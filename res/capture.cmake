# The main window's capture button in <program folder>/res/;
# res/draw-capture-button draws it.
set(capture_button_output ${CAPSILO_PROGRAM_DIR}/res/capture.png)
add_custom_command(OUTPUT ${capture_button_output}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/capture.png ${capture_button_output}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/capture.png)
add_custom_target(capture_button ALL DEPENDS ${capture_button_output})
