capsilo_fuzz_target(NAME fuzz_wave_image SOURCES ${CMAKE_CURRENT_LIST_DIR}/wave_image.cpp LIBS platform)
