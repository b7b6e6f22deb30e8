capsilo_fuzz_target(NAME fuzz_http_response SOURCES ${CMAKE_CURRENT_LIST_DIR}/http_response.cpp LIBS delivery)
