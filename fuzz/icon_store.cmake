find_package(Qt6 REQUIRED COMPONENTS Core)
capsilo_fuzz_target(NAME fuzz_icon_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/icon_store.cpp LIBS platform Qt6::Core)
