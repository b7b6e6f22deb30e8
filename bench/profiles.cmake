capsilo_bench(NAME bench_profiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/profiles_bench.cpp LIBS profiles)
