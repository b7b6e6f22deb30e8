find_package(Qt6 REQUIRED COMPONENTS Widgets Gui)
capsilo_bench(NAME bench_print SOURCES ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp LIBS delivery Qt6::Widgets Qt6::Gui)
