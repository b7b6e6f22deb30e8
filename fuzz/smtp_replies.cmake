capsilo_fuzz_target(NAME fuzz_smtp_replies SOURCES ${CMAKE_CURRENT_LIST_DIR}/smtp_replies.cpp LIBS delivery)
