/*
 * Packs Qt's last known button state into a bit mask, so left and middle together give 5; without
 * a QGuiApplication it is 0.
 */
#include "platform/ui/MouseButtons.h"

#include <QGuiApplication>

namespace platform::ui {

int32_t MouseButtonsDown()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    int32_t buttons = 0;
    if (held & Qt::LeftButton)
        buttons |= 1;
    if (held & Qt::RightButton)
        buttons |= 2;
    if (held & Qt::MiddleButton)
        buttons |= 4;
    return buttons;
}

} // namespace platform::ui
