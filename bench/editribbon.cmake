find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_editribbon SOURCES ${CMAKE_CURRENT_LIST_DIR}/editribbon_bench.cpp
  LIBS mainwindow controls_button controls_common controls_imagebutton Qt6::Widgets)
target_compile_definitions(bench_editribbon PRIVATE CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}")
add_dependencies(bench_editribbon picta peekbox capture_button language_files program_icons)
