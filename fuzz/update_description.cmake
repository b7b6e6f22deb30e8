capsilo_fuzz_target(NAME fuzz_update_description SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_description.cpp LIBS delivery)
