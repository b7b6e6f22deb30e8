# The pictures of the start-up windows and dialogs and the program's icon
# groups in <program folder>/res/,
# and the help file in the program folder itself.
set(startup_resource_outputs)
foreach(name cx3p.png Logo.png Mail.png Splash.png AAA.ico BBB.ico Hilfe.html)
  if(name STREQUAL "Hilfe.html")
    set(out ${CAPSILO_PROGRAM_DIR}/${name})
  else()
    set(out ${CAPSILO_PROGRAM_DIR}/res/${name})
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/${name} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${name})
  list(APPEND startup_resource_outputs ${out})
endforeach()
add_custom_target(startup_resources ALL DEPENDS ${startup_resource_outputs})
