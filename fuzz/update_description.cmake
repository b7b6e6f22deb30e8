# The parser's own file alone: the main window's library would bring the whole program.
capsilo_fuzz_target(NAME fuzz_update_description
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_description.cpp ${CMAKE_SOURCE_DIR}/app/mainwindow/UpdateCheck.cpp
  LIBS foundation)
