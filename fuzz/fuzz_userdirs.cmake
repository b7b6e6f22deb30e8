capsilo_fuzz_target(NAME fuzz_userdirs SOURCES fuzz_userdirs.cpp LIBS platform)
