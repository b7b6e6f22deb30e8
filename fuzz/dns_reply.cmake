capsilo_fuzz_target(NAME fuzz_dns_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/dns_reply.cpp LIBS delivery)
