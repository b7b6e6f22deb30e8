find_package(Qt6 REQUIRED COMPONENTS Gui)
capsilo_bench(NAME bench_imagebutton_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/imagebutton_paint_bench.cpp
  LIBS controls_imagebutton Qt6::Gui)
