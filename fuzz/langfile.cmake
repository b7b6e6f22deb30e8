capsilo_fuzz_target(NAME fuzz_langfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/langfile.cpp LIBS foundation)
