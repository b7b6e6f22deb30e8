capsilo_bench(NAME bench_gdi SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_bench.cpp LIBS platform)
