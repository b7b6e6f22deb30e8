# `cmake --install`: the program folder (the executable, the layer and the two
# control libraries, Lang/, res/, Graphics/ and the files kept beside the
# program) under lib/capsilo3se/, a launcher in bin/, the desktop entry and
# the icon.
include(GNUInstallDirs)
set(CAPSILO_INSTALL_FOLDER lib/capsilo3se)

# The program finds the layer beside itself, the controls find it beside them.
set_target_properties(capsilo3se platform picta peekbox PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS capsilo3se RUNTIME DESTINATION ${CAPSILO_INSTALL_FOLDER})
install(TARGETS platform picta peekbox LIBRARY DESTINATION ${CAPSILO_INSTALL_FOLDER})
install(DIRECTORY ${CAPSILO_PROGRAM_DIR}/Lang DESTINATION ${CAPSILO_INSTALL_FOLDER})
# res/ of the build tree is also the build folder of res/CMakeLists.txt.
install(DIRECTORY ${CAPSILO_PROGRAM_DIR}/res DESTINATION ${CAPSILO_INSTALL_FOLDER}
  PATTERN CMakeFiles EXCLUDE PATTERN "*.cmake" EXCLUDE)
install(DIRECTORY ${CAPSILO_PROGRAM_DIR}/Graphics DESTINATION ${CAPSILO_INSTALL_FOLDER})
install(FILES ${CAPSILO_PROGRAM_DIR}/Bereit1616.png ${CAPSILO_PROGRAM_DIR}/Hilfe.html
  ${CAPSILO_PROGRAM_DIR}/exif.ini DESTINATION ${CAPSILO_INSTALL_FOLDER})

# A link, not a copy: the program folder is the folder of the real executable.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK ../${CAPSILO_INSTALL_FOLDER}/capsilo3se \"\${bin}/capsilo3se\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/capsilo3se\")")

# The entry names the launcher by its full path, so that the menu starts it
# from a prefix outside PATH; written at install time, when the prefix is known.
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(${CMAKE_SOURCE_DIR}/res/capsilo3se.desktop.in
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/capsilo3se.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/capsilo3se.desktop\")")
foreach(size 16 32 48)
  install(FILES ${CMAKE_SOURCE_DIR}/res/hicolor/${size}x${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME capsilo3se.png)
endforeach()
