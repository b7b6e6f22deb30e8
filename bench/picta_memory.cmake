find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
capsilo_bench(NAME bench_picta_memory SOURCES ${CMAKE_CURRENT_LIST_DIR}/picta_memory.cpp
  LIBS picta_image picta_codecs platform JPEG::JPEG PNG::PNG)
