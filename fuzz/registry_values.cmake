capsilo_fuzz_target(NAME fuzz_registry_values SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_values.cpp LIBS foundation)
