#include "platform/desktop/DesktopBackend.h"

#include "platform/desktop/FakeDesktop.h"
#include "platform/desktop/internal/X11Desktop.h"
#include "platform/ui/internal/StayOnTop.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string_view>

namespace platform::desktop {

namespace {

std::unique_ptr<Backend>& current()
{
    static std::unique_ptr<Backend> backend;
    return backend;
}

std::unique_ptr<Backend> chooseBackend()
{
    const char* wanted = std::getenv("CAPSILO_DESKTOP");
    if (wanted && std::string_view(wanted) == "fake")
        return std::make_unique<FakeDesktop>();
    // Offscreen windows are not on any X screen, so the server's desktop
    // would not hold them.
    const bool onX11 = !qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        || QGuiApplication::platformName() == QLatin1String("xcb");
    if (onX11)
        if (auto x11 = openX11Desktop())
            return x11;
    return std::make_unique<FakeDesktop>();
}

// The window layer keeps the program's windows on top through the backend.
[[maybe_unused]] const bool stayOnTopTold = [] {
    ui::setStayOnTopTeller(
        [](Hwnd hwnd, bool on) { return backend().setWindowState(hwnd, WindowState::StayOnTop, on); });
    return true;
}();

} // namespace

Backend& backend()
{
    std::unique_ptr<Backend>& b = current();
    if (!b)
        b = chooseBackend();
    return *b;
}

void setBackend(std::unique_ptr<Backend> next)
{
    current() = std::move(next);
}

} // namespace platform::desktop
