find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_rectangle SOURCES ${CMAKE_CURRENT_LIST_DIR}/rectangle_bench.cpp LIBS capture Qt6::Widgets)
