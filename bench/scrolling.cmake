capsilo_bench(NAME bench_scrolling SOURCES ${CMAKE_CURRENT_LIST_DIR}/scrolling_bench.cpp LIBS capture)
