# The click played after each capture, in <program folder>/res/;
# res/make-capture-sound makes it.
set(capture_sound_output ${CAPSILO_PROGRAM_DIR}/res/CaptureSound.wav)
add_custom_command(OUTPUT ${capture_sound_output}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/CaptureSound.wav ${capture_sound_output}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/CaptureSound.wav)
add_custom_target(capture_sound ALL DEPENDS ${capture_sound_output})
