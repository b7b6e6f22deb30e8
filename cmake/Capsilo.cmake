# Helpers shared by the directory CMakeLists files.

set(CAPSILO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Adds every immediate subdirectory of the current source directory that has a
# CMakeLists.txt, those named as arguments first, the others in name order.
function(capsilo_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  list(REMOVE_ITEM children ${ARGN})
  foreach(child IN LISTS ARGN children)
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

# Headers that most files include, compiled once per target (or once for the
# targets that reuse another's): the standard library, Qt, GoogleTest.
set(CAPSILO_PCH_STD <algorithm> <array> <cstdint> <cstring> <filesystem> <functional> <map> <memory>
  <optional> <set> <stdexcept> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
set(CAPSILO_PCH_QT_GUI <QFont> <QImage> <QPainter> <QString>)
set(CAPSILO_PCH_QT_WIDGETS ${CAPSILO_PCH_QT_GUI} <QApplication> <QWidget>)
set(CAPSILO_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# Files that cannot share a unity unit with others (file-local names that
# collide) are named here or in the NO_UNITY argument of their target.
function(capsilo_no_unity)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Files that compile without the precompiled headers (GCC 12 loses the system
# header status of the standard library's inlined code in them and warns).
function(capsilo_no_pch)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Fails the build when a file of the target includes what its layer may not:
# a platform area outside ALLOWED (comma-separated areas, or * for all), a
# header under platform/<area>/internal/ outside platform/ (without
# LAYER_ONLY), or a Qt, X11, SQLite or codec header in the program's code
# (PROGRAM). With APP_LIBRARY, an app header (app/<dir>/...) is checked too:
# the library of the longest of APP_DIRS (comma-separated directories below
# app/) that holds it must be one of APP_ALLOWED.
function(capsilo_check_includes target)
  cmake_parse_arguments(ARG "LAYER_ONLY;PROGRAM" "AREA;ALLOWED;APP_LIBRARY;APP_DIRS;APP_ALLOWED" "FILES" ${ARGN})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
  list(JOIN ARG_FILES "\n" listed)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${listed}\n" @ONLY)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes.checked)
  set(script ${CAPSILO_CMAKE_DIR}/CheckIncludes.cmake)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFILES=${list_file} -DAREA=${ARG_AREA} -DALLOWED=${ARG_ALLOWED}
      -DLAYER_ONLY=${ARG_LAYER_ONLY} -DPROGRAM=${ARG_PROGRAM} -DAPP_LIBRARY=${ARG_APP_LIBRARY}
      -DAPP_DIRS=${ARG_APP_DIRS} -DAPP_ALLOWED=${ARG_APP_ALLOWED} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${ARG_FILES} ${list_file} ${script}
    COMMENT "Checking the include lines of ${target}" VERBATIM)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    # Nothing builds such a library, so its check runs with every build.
    add_custom_target(${target}_includes ALL DEPENDS ${stamp})
  else()
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
  endif()
endfunction()

# An area of platform/: an object library of the one shared library
# `platform`, from the .cpp and .h files of its directory. It may include the
# headers of the areas named in DEPENDS and no others; headers under its
# internal/ folder are for the other areas of platform/ only. LIBS are the
# outside libraries it uses; PCH_FROM names the area whose precompiled headers
# it reuses (none: the standard library's and PCH, of its own). EXCLUDE names
# subfolders whose files belong to another target.
#   capsilo_platform_area(NAME gdi DEPENDS core LIBS Qt6::Gui PCH ${CAPSILO_PCH_QT_GUI})
function(capsilo_platform_area)
  cmake_parse_arguments(ARG "" "NAME;PCH_FROM" "DEPENDS;LIBS;PCH;NO_UNITY;EXCLUDE" ${ARGN})
  set(target platform_${ARG_NAME})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CAPSILO_GENERATED_DIR})
  foreach(area IN LISTS ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC platform_${area})
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_libraries(platform PRIVATE ${ARG_LIBS})
  target_sources(platform PRIVATE $<TARGET_OBJECTS:${target}>)
  if(ARG_PCH_FROM)
    # Set as a property: the area it names may come later in the tree.
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM platform_${ARG_PCH_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${CAPSILO_PCH_STD} ${ARG_PCH})
  endif()
  if(ARG_NO_UNITY)
    capsilo_no_unity(${ARG_NO_UNITY})
  endif()
  list(JOIN ARG_DEPENDS "," allowed)
  capsilo_check_includes(${target} AREA ${ARG_NAME} ALLOWED "${ARG_NAME},${allowed}" LAYER_ONLY FILES ${sources})
endfunction()

# A static library of app/: one per subsystem directory, named after it. It
# links the app libraries named in DEPENDS and may include their headers and
# its own directory's, no other app headers; LIBS are further libraries it
# links. capsilo_check_app_graph() checks the whole graph once every library
# is declared.
#   capsilo_app_library(NAME writers DEPENDS foundation profiles NO_UNITY File.cpp NO_PCH Other.cpp)
function(capsilo_app_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPENDS;LIBS;NO_UNITY;NO_PCH" ${ARGN})
  capsilo_glob_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY CAPSILO_APP_LIBRARIES ${ARG_NAME})
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR}/app ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY CAPSILO_APP_DIR_${ARG_NAME} ${dir})
  set_property(GLOBAL PROPERTY CAPSILO_APP_DEPENDS_${ARG_NAME} ${ARG_DEPENDS})
  set_property(GLOBAL PROPERTY CAPSILO_APP_SOURCES_${ARG_NAME} ${sources})
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    # Interfaces only, so far: their implementations live in other libraries.
    add_library(${ARG_NAME} INTERFACE ${sources})
    target_include_directories(${ARG_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE platform ${ARG_DEPENDS} ${ARG_LIBS})
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY CAPSILO_APP_OBJECT_LIBRARIES ${ARG_NAME})
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC platform ${ARG_DEPENDS} ${ARG_LIBS})
  set_target_properties(${ARG_NAME} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM platform_core)
  if(ARG_NO_UNITY)
    capsilo_no_unity(${ARG_NO_UNITY})
  endif()
  if(ARG_NO_PCH)
    capsilo_no_unity(${ARG_NO_PCH})
    capsilo_no_pch(${ARG_NO_PCH})
  endif()
endfunction()

# Once every app library is declared: fails the configure when their DEPENDS
# name something that is no app library or form a cycle, and adds to each
# library the build-time check of its include lines (its own directory and
# its DEPENDS' directories only, no Qt, X11, SQLite or codec header).
function(capsilo_check_app_graph)
  get_property(libraries GLOBAL PROPERTY CAPSILO_APP_LIBRARIES)
  set(all_dirs "")
  foreach(lib IN LISTS libraries)
    get_property(dir GLOBAL PROPERTY CAPSILO_APP_DIR_${lib})
    list(APPEND all_dirs ${dir})
  endforeach()
  foreach(lib IN LISTS libraries)
    get_property(depends GLOBAL PROPERTY CAPSILO_APP_DEPENDS_${lib})
    foreach(dep IN LISTS depends)
      if(NOT dep IN_LIST libraries)
        message(FATAL_ERROR "app library ${lib} depends on ${dep}, which is no app library")
      endif()
    endforeach()
  endforeach()
  # Peels off the libraries whose dependencies are all peeled; what stays
  # lies on a cycle or depends on one.
  set(left ${libraries})
  set(peeled TRUE)
  while(left AND peeled)
    set(peeled FALSE)
    foreach(lib IN LISTS left)
      get_property(depends GLOBAL PROPERTY CAPSILO_APP_DEPENDS_${lib})
      set(ready TRUE)
      foreach(dep IN LISTS depends)
        if(dep IN_LIST left)
          set(ready FALSE)
        endif()
      endforeach()
      if(ready)
        list(REMOVE_ITEM left ${lib})
        set(peeled TRUE)
      endif()
    endforeach()
  endwhile()
  if(left)
    list(JOIN left ", " named)
    message(FATAL_ERROR "The DEPENDS of the app libraries form a cycle through: ${named}")
  endif()
  list(JOIN all_dirs "," all_joined)
  foreach(lib IN LISTS libraries)
    get_property(dir GLOBAL PROPERTY CAPSILO_APP_DIR_${lib})
    get_property(depends GLOBAL PROPERTY CAPSILO_APP_DEPENDS_${lib})
    get_property(sources GLOBAL PROPERTY CAPSILO_APP_SOURCES_${lib})
    set(allowed ${dir})
    foreach(dep IN LISTS depends)
      get_property(dep_dir GLOBAL PROPERTY CAPSILO_APP_DIR_${dep})
      list(APPEND allowed ${dep_dir})
    endforeach()
    list(JOIN allowed "," allowed_joined)
    capsilo_check_includes(${lib} ALLOWED * PROGRAM APP_LIBRARY ${lib} APP_DIRS "${all_joined}"
      APP_ALLOWED "${allowed_joined}" FILES ${sources})
  endforeach()
endfunction()

# A test executable of tests/: the .cpp files of the current directory with the
# shared test main, registered with CTest under one label.
#   capsilo_test(NAME test_platform_core LABEL unit LIBS platform)
# SOURCES adds test sources of other directories (shared checks and fixtures).
# Tests labelled x11 run with the program's splash and scrolling pause
# shortened (CAPSILO_SPLASH_MS, CAPSILO_SCROLL_WAIT_MS). OWN_NETWORK runs the
# executable in a network namespace of its own with the loopback up, where
# the fixed ports of the protocols (25, 53, 110 ...) are free.
# The sanitizer build runs the unit tests only and builds no others.
function(capsilo_test)
  cmake_parse_arguments(ARG "OWN_NETWORK" "NAME;LABEL;TIMEOUT" "LIBS;ENV;NO_UNITY;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources OR (CAPSILO_SANITIZE AND NOT ARG_LABEL STREQUAL "unit"))
    return()
  endif()
  add_executable(${ARG_NAME} ${sources} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    POSITION_INDEPENDENT_CODE OFF)
  # Inside a unity unit GCC takes the .cpp files for headers and warns that
  # the test classes derive from their file-local fixtures.
  target_compile_options(${ARG_NAME} PRIVATE -Wno-subobject-linkage ${CAPSILO_TEST_OPTIONS})
  # The test main's precompiled headers fit where the code model is the same;
  # Qt's targets make their users position-independent, so those go without.
  if(NOT ARG_LIBS MATCHES "Qt6::")
    target_precompile_headers(${ARG_NAME} REUSE_FROM capsilo_testmain)
  endif()
  if(ARG_NO_UNITY)
    capsilo_no_unity(${ARG_NO_UNITY})
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE capsilo_testmain ${ARG_LIBS})
  target_compile_definitions(${ARG_NAME} PRIVATE
    CAPSILO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CAPSILO_PROGRAM_DIR="${CAPSILO_PROGRAM_DIR}"
    CAPSILO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_OWN_NETWORK)
    add_test(NAME ${ARG_NAME} COMMAND unshare -rn sh -c "ip link set lo up && exec \"$0\"" $<TARGET_FILE:${ARG_NAME}>)
  else()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  endif()
  if(ARG_LABEL STREQUAL "unit")
    set_property(GLOBAL APPEND PROPERTY CAPSILO_UNIT_TESTS ${ARG_NAME})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The tests on private X servers shorten the program's fixed waits (the
  # splash, the scrolling capture's pause); a test that watches one sets its
  # own value, or none, in ENV or in the program's environment. The splash
  # stays long enough for the main window's load to end before it shows.
  if(ARG_LABEL STREQUAL "x11")
    list(PREPEND ARG_ENV CAPSILO_SPLASH_MS=1000 CAPSILO_SCROLL_WAIT_MS=100)
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${ARG_ENV}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/InprocServer.cmake)
