capsilo_bench(NAME bench_language SOURCES ${CMAKE_CURRENT_LIST_DIR}/language_bench.cpp LIBS foundation)
