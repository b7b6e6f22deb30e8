# Helpers shared by the directory CMakeLists files.

# Adds every immediate subdirectory of the current source directory that has a
# CMakeLists.txt, in name order.
function(capsilo_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Sources of one directory: its .cpp files.
function(capsilo_glob_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A static library of app/: one per subsystem directory, named after it.
#   capsilo_app_library(NAME foundation LIBS platform ...)
function(capsilo_app_library)
  cmake_parse_arguments(ARG "" "NAME" "LIBS" ${ARGN})
  capsilo_glob_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC platform ${ARG_LIBS})
endfunction()

# A test executable of tests/: the .cpp files of the current directory with the
# shared test main, registered with CTest under one label.
#   capsilo_test(NAME test_platform_core LABEL unit LIBS platform)
function(capsilo_test)
  cmake_parse_arguments(ARG "" "NAME;LABEL;TIMEOUT" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE capsilo_testmain ${ARG_LIBS})
  target_compile_definitions(${ARG_NAME} PRIVATE
    CAPSILO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}"
    CAPSILO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${ARG_ENV}")
endfunction()
