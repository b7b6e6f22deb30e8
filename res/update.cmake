# The update window's animation: its background and the sprite that moves
# over it, in <program folder>/res/.
set(update_resource_outputs)
foreach(name UpdateBack.png UpdateSprite.png)
  set(out ${CAPSILO_PROGRAM_DIR}/res/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/${name} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${name})
  list(APPEND update_resource_outputs ${out})
endforeach()
add_custom_target(update_resources ALL DEPENDS ${update_resource_outputs})
