find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_download SOURCES ${CMAKE_CURRENT_LIST_DIR}/download_bench.cpp LIBS delivery Qt6::Widgets)
target_compile_definitions(bench_download PRIVATE CAPSILO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
