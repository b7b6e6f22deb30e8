find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
capsilo_bench(NAME bench_picta SOURCES ${CMAKE_CURRENT_LIST_DIR}/picta_bench.cpp
  LIBS picta_image picta_codecs PNG::PNG ZLIB::ZLIB)
