capsilo_fuzz_target(NAME fuzz_gdi_bitmap_resources SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_bitmap_resources.cpp
  LIBS platform)
