# Checks the include lines of a list of files against the layering rules and
# fails the build on a breach. Run with cmake -P:
#   FILES       a file listing the sources to check, one per line
#   AREA        the platform area the files belong to (empty outside platform/)
#   ALLOWED     the platform areas the files may include, comma-separated (their own and
#               the declared ones), or * for every area
#   LAYER_ONLY  whether headers under platform/*/internal/ may be included (ON inside platform/)
#   PROGRAM     ON for the program's code, which sees no Qt, X11, SQLite or codec header
#   APP_LIBRARY the app library the files belong to (empty elsewhere), with
#   APP_DIRS    every app library's directory below app/, comma-separated, and
#   APP_ALLOWED the directories of its own library and of its declared dependencies
#   STAMP       touched when every file keeps the rules
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${FILES} sources)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
string(REPLACE "," ";" APP_DIRS "${APP_DIRS}")
string(REPLACE "," ";" APP_ALLOWED "${APP_ALLOWED}")
set(forbidden "Q[A-Za-z]+|Qt[A-Za-z]+/[^>]+|X11/[^>]+|sqlite3\\.h|png\\.h|jpeglib\\.h|tiffio\\.h|gif_lib\\.h|openssl/[^>]+")
set(breaches "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "[<\"]platform/([A-Za-z0-9_]+)/([^>\"]+)[>\"]")
      set(area ${CMAKE_MATCH_1})
      set(header ${CMAKE_MATCH_2})
      if(NOT ALLOWED STREQUAL "*" AND NOT area IN_LIST ALLOWED)
        if(AREA)
          string(APPEND breaches "${source}: includes platform/${area}/${header}, but platform/${AREA} declares no dependency on platform/${area}\n")
        else()
          string(APPEND breaches "${source}: includes platform/${area}/${header} of an area it may not use\n")
        endif()
      elseif(header MATCHES "^internal/" AND NOT LAYER_ONLY)
        string(APPEND breaches "${source}: includes platform/${area}/${header}, a header only platform/ may use\n")
      endif()
    elseif(APP_LIBRARY AND line MATCHES "[<\"]app/([^>\"]+)[>\"]")
      set(header ${CMAKE_MATCH_1})
      # A library holds the files of its own directory only, not of its subfolders.
      get_filename_component(owner "${header}" DIRECTORY)
      if(NOT owner IN_LIST APP_DIRS)
        string(APPEND breaches "${source}: includes app/${header}, which no app library holds\n")
      elseif(NOT owner IN_LIST APP_ALLOWED)
        string(APPEND breaches "${source}: includes app/${header}, but ${APP_LIBRARY} declares no dependency on the library of app/${owner}\n")
      endif()
    elseif(PROGRAM AND line MATCHES "<(${forbidden})>")
      string(APPEND breaches "${source}: includes <${CMAKE_MATCH_1}>, which only platform/ may use\n")
    endif()
  endforeach()
endforeach()
if(breaches)
  message(FATAL_ERROR "Include lines break the layering:\n${breaches}")
endif()
file(TOUCH ${STAMP})
