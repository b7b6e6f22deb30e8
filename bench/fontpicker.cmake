find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_fontpicker SOURCES ${CMAKE_CURRENT_LIST_DIR}/fontpicker_bench.cpp
  LIBS controls_fontpicker Qt6::Widgets)
