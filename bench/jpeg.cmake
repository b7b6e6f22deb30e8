find_package(JPEG REQUIRED)
capsilo_bench(NAME bench_jpeg SOURCES ${CMAKE_CURRENT_LIST_DIR}/jpeg_bench.cpp LIBS writers JPEG::JPEG)
