capsilo_fuzz_target(NAME fuzz_picta_inflate SOURCES ${CMAKE_CURRENT_LIST_DIR}/picta_inflate.cpp LIBS picta_codecs)
