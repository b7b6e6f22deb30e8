capsilo_fuzz_target(NAME fuzz_canvas_project SOURCES ${CMAKE_CURRENT_LIST_DIR}/canvas_project.cpp LIBS canvas)
