#pragma once

// How the program's colours, fonts and pointers look on Qt widgets.
#include "platform/ole/StdFont.h"
#include "platform/ole/StdPicture.h"

#include <QColor>
#include <QCursor>
#include <QFont>

#include <cstdint>

class QWidget;

namespace platform::forms {

// An OLE colour (system colours through the fixed scheme); one that does not
// translate shows as black.
QColor toQColor(uint32_t oleColor);
QFont toQFont(const ole::StdFont& font);
// vbCustom is the icon's cursor.
QCursor toQCursor(int16_t mousePointer, const ole::Picture& icon = nullptr);
// The cursor of a picture: an icon or cursor picture with its hot spot (an
// icon's lies at its centre), a bitmap with it at the top left; the arrow
// for none.
QCursor toQCursor(const ole::Picture& picture);
// The widget's pointer of MousePointer and MouseIcon; vbDefault gives it
// back its own.
void showPointer(QWidget* widget, int16_t mousePointer, const ole::Picture& icon);
// vbLeftJustify, vbRightJustify or vbCenter, at the top.
Qt::Alignment toQAlignment(int16_t alignment);
// Back and text colour of a widget; with fill the widget paints its
// background in the back colour.
void paintColors(QWidget* widget, uint32_t back, uint32_t fore, bool fill);

} // namespace platform::forms
