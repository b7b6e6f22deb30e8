/*
 * Answers for the primary screen, the font families and the program-wide pointer through Qt.
 * Without a GUI application the size is 0, there are no fonts, and a pointer is only remembered,
 * not shown.
 */
#include "platform/forms/ScreenObject.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Units.h"
#include "platform/forms/WidgetLook.h"

#include "platform/core/VbError.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform::forms {

namespace {

QSize primarySize()
{
    // The cast yields null both for no application and for one without a GUI, so Qt is not asked
    // for a screen in either case.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    return screen ? screen->geometry().size() : QSize(0, 0);
}

QStringList fontFamilies()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QFontDatabase::families();
}

} // namespace

int16_t ScreenObject::FontCount() const
{
    // Capped to fit the return type: 40000 families count as 32767.
    return static_cast<int16_t>(std::min<qsizetype>(fontFamilies().size(), INT16_MAX));
}

std::string ScreenObject::Fonts(int16_t index) const
{
    const QStringList families = fontFamilies();
    if (index < 0 || index >= families.size())
        core::raise(380);
    return families[index].toStdString();
}

double ScreenObject::TwipsPerPixelX() const
{
    return kTwipsPerPixel;
}
double ScreenObject::TwipsPerPixelY() const
{
    return kTwipsPerPixel;
}
double ScreenObject::Width() const
{
    return pixelsToTwips(primarySize().width());
}
double ScreenObject::Height() const
{
    return pixelsToTwips(primarySize().height());
}

void ScreenObject::MousePointer(int16_t value)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        mousePointer_ = value;
        return;
    }
    // Qt stacks override cursors. The previous one is popped before another is pushed, or
    // returning to vbDefault would uncover an older pointer instead of each window's own.
    if (mousePointer_ != vbDefault)
        QGuiApplication::restoreOverrideCursor();
    mousePointer_ = value;
    if (value != vbDefault)
        QGuiApplication::setOverrideCursor(toQCursor(value, mouseIcon_));
}

void ScreenObject::MouseIcon(ole::Picture picture)
{
    mouseIcon_ = ole::hasPicture(picture) ? std::move(picture) : nullptr;
    // The cursor was built from the old icon, so setting the pointer again replaces it with one
    // from the new icon.
    if (mousePointer_ == vbCustom)
        MousePointer(vbCustom);
}

ScreenObject& Screen()
{
    static ScreenObject screen;
    return screen;
}

} // namespace platform::forms
