#include "platform/shell/NotifyIcon.h"

#include "platform/core/Cp1252.h"
#include "platform/shell/internal/NotifyIcons.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/internal/WindowIcon.h"
#include "platform/ui/internal/WindowTable.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>

namespace platform::shell {

namespace {

constexpr size_t kTipField = 128;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;

struct Icon {
    std::unique_ptr<QSystemTrayIcon> tray;
    uint32_t callbackMessage = 0;
};

std::map<std::pair<ui::Hwnd, uint32_t>, Icon>& icons()
{
    static std::map<std::pair<ui::Hwnd, uint32_t>, Icon> all;
    return all;
}

// What the shell reads of the tip field: its ANSI bytes up to the first NUL,
// and without one the field's first 127, its last byte taken for the
// terminator.
QString tipOf(const std::string& field)
{
    std::string ansi = core::toAnsi(field);
    if (const size_t nul = ansi.find('\0'); nul < kTipField)
        ansi.resize(nul);
    else if (ansi.size() >= kTipField)
        ansi.resize(kTipField - 1);
    return QString::fromStdString(core::fromAnsi(ansi));
}

QIcon iconOf(gdi::HICON handle)
{
    QImage image = ui::imageOfIcon(handle);
    if (image.isNull()) {
        // An icon without a picture still holds its place in the tray.
        image = QImage(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return QIcon(QPixmap::fromImage(image));
}

uint32_t mouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return ui::WM_LBUTTONDOWN;
    case QSystemTrayIcon::Context:
        return ui::WM_RBUTTONUP;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::MiddleClick:
        return ui::WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

// The window's own handling of a mouse move puts lParam into its position,
// which is where a picture box finds the tray's message.
void sendCallback(ui::Hwnd hwnd, uint32_t callbackMessage, uint32_t id, uint32_t mouseMessage)
{
    QWidget* window = ui::widgetOf(hwnd);
    if (!window || !callbackMessage || !mouseMessage)
        return;
    if (callbackMessage != ui::WM_MOUSEMOVE) {
        ui::SendMessage(hwnd, callbackMessage, id, mouseMessage);
        return;
    }
    const QPointF at(ui::GET_X_LPARAM(mouseMessage), ui::GET_Y_LPARAM(mouseMessage));
    QMouseEvent move(
        QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
}

void apply(Icon& icon, const NOTIFYICONDATA& data)
{
    if (data.uFlags & NIF_MESSAGE)
        icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        icon.tray->setIcon(iconOf(data.hIcon));
    if (data.uFlags & NIF_TIP)
        icon.tray->setToolTip(tipOf(data.szTip));
}

bool add(const NOTIFYICONDATA& data)
{
    const auto key = std::make_pair(data.hWnd, data.uID);
    if (!ui::widgetOf(data.hWnd) || icons().contains(key))
        return false;
    Icon& icon = icons()[key];
    icon.tray = std::make_unique<QSystemTrayIcon>();
    // The program's menu opens from its callback; Qt's own stays unset.
    // The callback is posted, as the shell posts it: its handler may open a
    // menu or remove the icon, which it must not do inside the tray's click.
    QObject::connect(
        icon.tray.get(), &QSystemTrayIcon::activated, [key](QSystemTrayIcon::ActivationReason reason) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [key, reason] {
                    const auto it = icons().find(key);
                    if (it != icons().end())
                        sendCallback(
                            key.first, it->second.callbackMessage, key.second, mouseMessageOf(reason));
                },
                Qt::QueuedConnection);
        });
    apply(icon, data);
    if (!(data.uFlags & NIF_ICON))
        icon.tray->setIcon(iconOf(0));
    icon.tray->show();
    return true;
}

} // namespace

bool Shell_NotifyIcon(uint32_t message, const NOTIFYICONDATA& data)
{
    if (message == NIM_ADD)
        return add(data);
    const auto it = icons().find(std::make_pair(data.hWnd, data.uID));
    if (it == icons().end())
        return false;
    if (message == NIM_MODIFY) {
        apply(it->second, data);
        return true;
    }
    if (message == NIM_DELETE) {
        icons().erase(it);
        return true;
    }
    return false;
}

bool IsTrayAvailable()
{
    ui::ensureApplication();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QSystemTrayIcon* trayIconOf(ui::Hwnd hwnd, uint32_t id)
{
    const auto it = icons().find(std::make_pair(hwnd, id));
    return it == icons().end() ? nullptr : it->second.tray.get();
}

} // namespace platform::shell
