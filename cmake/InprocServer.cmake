# An in-process server library (a control library of the program): a shared
# library of SOURCES with the server part of platform/ole linked in whole,
# which exports the four entry points and nothing else.
#   capsilo_inproc_server(NAME picta SOURCES ${sources} LIBS picta_image)
set(CAPSILO_INPROC_SERVER_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/InprocServerExports.map)
function(capsilo_inproc_server)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${ARG_NAME} SHARED ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,capsilo_inproc_server>" platform
    ${ARG_LIBS})
  target_link_options(${ARG_NAME} PRIVATE "LINKER:--version-script=${CAPSILO_INPROC_SERVER_EXPORTS}"
    "LINKER:--no-undefined")
  set_property(TARGET ${ARG_NAME} APPEND PROPERTY LINK_DEPENDS ${CAPSILO_INPROC_SERVER_EXPORTS})
  set_target_properties(${ARG_NAME} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM platform_core)
  capsilo_check_includes(${ARG_NAME} ALLOWED * PROGRAM FILES ${ARG_SOURCES})
endfunction()
