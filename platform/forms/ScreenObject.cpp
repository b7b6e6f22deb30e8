#include "platform/forms/ScreenObject.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Units.h"
#include "platform/forms/WidgetLook.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::forms {

namespace {

QSize primarySize()
{
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    return screen ? screen->geometry().size() : QSize(0, 0);
}

} // namespace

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
    if (mousePointer_ != vbDefault)
        QGuiApplication::restoreOverrideCursor();
    mousePointer_ = value;
    if (value != vbDefault)
        QGuiApplication::setOverrideCursor(toQCursor(value));
}

ScreenObject& Screen()
{
    static ScreenObject screen;
    return screen;
}

} // namespace platform::forms
