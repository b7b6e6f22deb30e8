find_package(Qt6 REQUIRED COMPONENTS Widgets)
capsilo_bench(NAME bench_ftp SOURCES ${CMAKE_CURRENT_LIST_DIR}/ftp_bench.cpp LIBS delivery Qt6::Widgets)
target_compile_definitions(bench_ftp PRIVATE CAPSILO_FTP_PEER="${CMAKE_SOURCE_DIR}/tests/app/delivery/ftp/ftp_peer.py")
