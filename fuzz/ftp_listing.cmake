capsilo_fuzz_target(NAME fuzz_ftp_listing SOURCES ${CMAKE_CURRENT_LIST_DIR}/ftp_listing.cpp LIBS platform)
