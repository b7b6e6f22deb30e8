find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_gif SOURCES ${CMAKE_CURRENT_LIST_DIR}/gif_bench.cpp LIBS writers Qt6::Widgets)
