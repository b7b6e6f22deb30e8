capsilo_fuzz_target(NAME fuzz_exif SOURCES ${CMAKE_CURRENT_LIST_DIR}/exif.cpp LIBS writers)
target_compile_definitions(fuzz_exif PRIVATE CAPSILO_EXIF_INI="${CMAKE_SOURCE_DIR}/res/exif.ini")
