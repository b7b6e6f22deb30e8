find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_forms SOURCES ${CMAKE_CURRENT_LIST_DIR}/forms_bench.cpp LIBS platform Qt6::Widgets)
