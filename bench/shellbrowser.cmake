find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_shellbrowser SOURCES ${CMAKE_CURRENT_LIST_DIR}/shellbrowser_bench.cpp
  LIBS platform Qt6::Widgets)
