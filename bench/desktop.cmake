find_package(X11 REQUIRED)
# The copy-only driver whose whole run is timed against `xwd -root`.
add_executable(desktop_copy_root ${CMAKE_CURRENT_LIST_DIR}/desktop_copy_root.cpp)
set_target_properties(desktop_copy_root PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_include_directories(desktop_copy_root PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(desktop_copy_root PRIVATE platform)
capsilo_bench(NAME bench_desktop SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_bench.cpp LIBS platform X11::X11 X11::Xext)
add_dependencies(bench_desktop desktop_copy_root)
target_compile_definitions(bench_desktop PRIVATE DESKTOP_COPY_ROOT="$<TARGET_FILE:desktop_copy_root>")
