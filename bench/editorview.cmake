find_package(Qt6 REQUIRED COMPONENTS Core)
capsilo_bench(NAME bench_editorview SOURCES ${CMAKE_CURRENT_LIST_DIR}/editorview_bench.cpp LIBS mainwindow Qt6::Core)
target_compile_definitions(bench_editorview PRIVATE CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}")
