find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_capturerun SOURCES ${CMAKE_CURRENT_LIST_DIR}/capturerun_bench.cpp
  LIBS mainwindow controls_button controls_common controls_imagebutton Qt6::Widgets)
target_compile_definitions(bench_capturerun PRIVATE CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}")
add_dependencies(bench_capturerun picta peekbox capture_button language_files)
# A plain driver: the real program on a private display, timed from the key
# press to the file.
add_executable(capture_latency ${CMAKE_CURRENT_LIST_DIR}/capture_latency.cpp ${CMAKE_SOURCE_DIR}/tests/support/TempDir.cpp)
set_target_properties(capture_latency PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_include_directories(capture_latency PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(capture_latency PRIVATE foundation)
target_compile_definitions(capture_latency PRIVATE CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}"
  CAPSILO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(capture_latency capsilo3se)
