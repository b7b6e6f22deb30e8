find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_smtp SOURCES ${CMAKE_CURRENT_LIST_DIR}/smtp_bench.cpp LIBS delivery Qt6::Widgets)
