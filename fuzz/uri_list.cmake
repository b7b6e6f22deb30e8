capsilo_fuzz_target(NAME fuzz_uri_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/uri_list.cpp LIBS platform)
