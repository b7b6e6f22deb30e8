find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(X11 REQUIRED)
capsilo_bench(NAME bench_polling SOURCES ${CMAKE_CURRENT_LIST_DIR}/polling_bench.cpp
  LIBS mainwindow controls_button controls_common controls_imagebutton Qt6::Widgets X11::X11 X11::Xtst)
target_compile_definitions(bench_polling PRIVATE CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}")
