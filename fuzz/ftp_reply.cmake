capsilo_fuzz_target(NAME fuzz_ftp_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/ftp_reply.cpp LIBS platform)
