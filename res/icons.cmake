# The program's own icons: res/icons/ and the quick-access, save, colour
# swatch and tooltip background pictures in <program folder>/res/, the
# "ready" mark in the program folder itself; res/draw-icons draws them all.
file(GLOB icon_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icons/*.png)
set(icon_pairs)
set(icon_outputs)
foreach(file IN LISTS icon_files)
  get_filename_component(name ${file} NAME)
  list(APPEND icon_pairs ${file} ${CAPSILO_PROGRAM_DIR}/res/icons/${name})
endforeach()
# The editor ribbon's icons, drawing tools, clip-art strips and the canvas's cursors.
set(editor_icons Fit.ico Send_Front.ico Send_Back.ico One_Front.ico One_Back.ico Colors.ico Bold.ico
  Italic.ico Print.ico Copy.ico Cut.ico Paste.ico NewProject.ico Send_Excel.ico Send_Word.ico Send_Power.ico
  Send_Mindmanager.ico Drag_Drop.ico Selectall.ico Group.ico Ungroup.ico Forms32.ico EMail.ico
  import_image.ico Cursor.png Linie.png Arrow.ico ArrowBezier.ico Ellipse.png Rechteck.png RoundRect.png
  Ausschnitt.png Text.png Image.png Callout.png MouseRotate.cur MouseAdd.cur
  Forms_1.png Forms_2.png Forms_3.png Forms_4.png Forms_5.png Forms_6.png)
foreach(name Undo.png Redo.png Save.ico PicColor.png TTBack.png ${editor_icons})
  list(APPEND icon_pairs ${CMAKE_CURRENT_LIST_DIR}/${name} ${CAPSILO_PROGRAM_DIR}/res/${name})
endforeach()
list(APPEND icon_pairs ${CMAKE_CURRENT_LIST_DIR}/Bereit1616.png ${CAPSILO_PROGRAM_DIR}/Bereit1616.png)
# The pictures the clip-art gallery's items add, in the program folder's Graphics/.
file(GLOB clip_art_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Graphics/*.png)
foreach(file IN LISTS clip_art_files)
  get_filename_component(name ${file} NAME)
  list(APPEND icon_pairs ${file} ${CAPSILO_PROGRAM_DIR}/Graphics/${name})
endforeach()
while(icon_pairs)
  list(POP_FRONT icon_pairs from to)
  add_custom_command(OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${to}
    DEPENDS ${from})
  list(APPEND icon_outputs ${to})
endwhile()
add_custom_target(program_icons ALL DEPENDS ${icon_outputs})
