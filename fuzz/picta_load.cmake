capsilo_fuzz_target(NAME fuzz_picta_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/picta_load.cpp LIBS picta_image picta_codecs)
