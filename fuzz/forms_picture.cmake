find_package(Qt6 REQUIRED COMPONENTS Core)
capsilo_fuzz_target(NAME fuzz_forms_picture SOURCES ${CMAKE_CURRENT_LIST_DIR}/forms_picture.cpp LIBS platform Qt6::Core)
