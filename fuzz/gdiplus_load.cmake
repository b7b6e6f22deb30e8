capsilo_fuzz_target(NAME fuzz_gdiplus_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdiplus_load.cpp LIBS platform)
