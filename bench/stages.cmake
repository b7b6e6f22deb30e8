find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_stages SOURCES ${CMAKE_CURRENT_LIST_DIR}/stages_bench.cpp LIBS capturerun Qt6::Widgets)
