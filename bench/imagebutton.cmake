find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_imagebutton SOURCES ${CMAKE_CURRENT_LIST_DIR}/imagebutton_bench.cpp
  LIBS controls_imagebutton Qt6::Widgets)
