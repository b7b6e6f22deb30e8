find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/controls_bench.cpp
  LIBS controls_button controls_common Qt6::Widgets)
