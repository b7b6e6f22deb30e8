capsilo_bench(NAME bench_panel SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_bench.cpp LIBS mainwindow)
target_compile_definitions(bench_panel PRIVATE CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}")
