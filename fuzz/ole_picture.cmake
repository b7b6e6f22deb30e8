capsilo_fuzz_target(NAME fuzz_ole_picture SOURCES ${CMAKE_CURRENT_LIST_DIR}/ole_picture.cpp LIBS platform)
