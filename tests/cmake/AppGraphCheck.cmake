# Configures and builds scratch projects of two app libraries, low and high,
# and checks that the build keeps the graph: a declared dependency builds, a
# lower library that includes a higher one fails the build, and dependencies
# that form a cycle fail the configure. Run with cmake -P:
#   CAPSILO_CMAKE_DIR  the project's cmake/ folder
#   WORK               a scratch folder (emptied first)
#   GENERATOR, CXX     the generator and compiler of the project's build
cmake_minimum_required(VERSION 3.25)

set(failures "")

# One case: low's and high's DEPENDS, the header low.cpp includes, the step
# expected to fail (none, configure or build) and a text its output must hold.
function(scratch_case name low_depends high_depends low_include expected_failure expected_text)
  set(src ${WORK}/${name}/src)
  set(bin ${WORK}/${name}/build)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(scratch CXX)
set(CMAKE_CXX_STANDARD 20)
include(${CAPSILO_CMAKE_DIR}/Capsilo.cmake)
add_library(platform_core STATIC platform_core.cpp)
target_precompile_headers(platform_core PRIVATE <string>)
add_library(platform INTERFACE)
add_subdirectory(app/low)
add_subdirectory(app/high)
capsilo_check_app_graph()
")
  file(WRITE ${src}/platform_core.cpp "int platform_core() { return 0; }\n")
  file(WRITE ${src}/app/low/CMakeLists.txt "capsilo_app_library(NAME low DEPENDS ${low_depends})\n")
  file(WRITE ${src}/app/low/Low.h "#pragma once\nint low();\n")
  file(WRITE ${src}/app/low/Low.cpp "#include \"app/low/Low.h\"\n#include \"${low_include}\"\nint low() { return 1; }\n")
  file(WRITE ${src}/app/high/CMakeLists.txt "capsilo_app_library(NAME high DEPENDS ${high_depends})\n")
  file(WRITE ${src}/app/high/High.h "#pragma once\nint high();\n")
  file(WRITE ${src}/app/high/High.cpp "#include \"app/high/High.h\"\n#include \"app/low/Low.h\"\nint high() { return low(); }\n")

  execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${bin} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
    RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(failed "")
  if(NOT configured EQUAL 0)
    set(failed configure)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${bin} RESULT_VARIABLE built
      OUTPUT_VARIABLE build_output ERROR_VARIABLE build_output)
    string(APPEND output "${build_output}")
    if(NOT built EQUAL 0)
      set(failed build)
    endif()
  endif()
  if(NOT failed STREQUAL expected_failure)
    set(failures "${failures}${name}: expected the ${expected_failure} step to fail, the ${failed} step failed\n${output}\n" PARENT_SCOPE)
  elseif(expected_text)
    # CMake wraps its messages' lines.
    string(REGEX REPLACE "[ \t\n]+" " " flowing "${output}")
    string(FIND "${flowing}" "${expected_text}" at)
    if(at EQUAL -1)
      set(failures "${failures}${name}: the output does not say \"${expected_text}\"\n${output}\n" PARENT_SCOPE)
    endif()
  endif()
endfunction()

scratch_case(declared_dependency_builds "" low "app/low/Low.h" "" "")
scratch_case(lower_including_higher_fails_the_build "" low "app/high/High.h" build
  "includes app/high/High.h, but low declares no dependency on the library of app/high")
scratch_case(header_of_no_library_fails_the_build "" low "app/low/inner/Inner.h" build
  "includes app/low/inner/Inner.h, which no app library holds")
scratch_case(dependency_cycle_fails_the_configure high low "app/low/Low.h" configure
  "The DEPENDS of the app libraries form a cycle through: low, high")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
