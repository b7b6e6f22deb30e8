# The control raises its events through the library's own server definition.
find_package(Qt6 REQUIRED COMPONENTS Core)
capsilo_fuzz_target(NAME fuzz_picta_bag
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picta_bag.cpp ${CMAKE_SOURCE_DIR}/picta/control/server/PictaServer.cpp
  LIBS picta_control picta_image capsilo_inproc_server Qt6::Core)
