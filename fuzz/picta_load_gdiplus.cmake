capsilo_fuzz_target(NAME fuzz_picta_load_gdiplus SOURCES ${CMAKE_CURRENT_LIST_DIR}/picta_load_gdiplus.cpp
  LIBS picta_image picta_codecs)
