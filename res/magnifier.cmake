# The skin pictures of the magnifier and the coordinate readout in
# <program folder>/res/; scripts/draw-magnifier-skins draws them.
set(magnifier_skin_outputs)
foreach(name Lupe.png Koordinaten.png)
  set(out ${CAPSILO_PROGRAM_DIR}/res/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/${name} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${name})
  list(APPEND magnifier_skin_outputs ${out})
endforeach()
add_custom_target(magnifier_skins ALL DEPENDS ${magnifier_skin_outputs})
