capsilo_bench(NAME bench_registry SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_bench.cpp LIBS foundation)
