find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_peekbox SOURCES ${CMAKE_CURRENT_LIST_DIR}/peekbox_bench.cpp
  ${CMAKE_SOURCE_DIR}/peekbox/PeekboxServer.cpp LIBS peekbox_control capsilo_inproc_server Qt6::Widgets)
