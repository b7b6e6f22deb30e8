capsilo_fuzz_target(NAME fuzz_mail_base64 SOURCES ${CMAKE_CURRENT_LIST_DIR}/mail_base64.cpp LIBS delivery)
