find_package(Qt6 REQUIRED COMPONENTS Widgets Gui)
capsilo_bench(NAME bench_canvas SOURCES ${CMAKE_CURRENT_LIST_DIR}/canvas_bench.cpp LIBS canvas Qt6::Widgets Qt6::Gui)
