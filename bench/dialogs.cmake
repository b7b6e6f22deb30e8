find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_bench.cpp LIBS dialogs Qt6::Widgets)
target_compile_definitions(bench_dialogs PRIVATE CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}")
