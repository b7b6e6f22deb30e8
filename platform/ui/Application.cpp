#include "platform/ui/Application.h"

#include "platform/core/ProgramInfo.h"
#include "platform/gdi/GlyphRenderer.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageBoxDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PumpingWait.h"
#include "platform/ui/ReportingApplication.h"
#include "platform/ui/TerminationRequest.h"
#include "platform/ui/internal/NestedWaits.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::ui {

namespace {

QEventLoop*& currentLoop()
{
    static QEventLoop* loop = nullptr;
    return loop;
}

// Without a display and without a platform named in QT_QPA_PLATFORM, text
// drawn before any window gets the "offscreen" platform, so it works headless.
bool displayNamed()
{
    for (const char* variable : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

void makeApplication(bool offscreen)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (QCoreApplication::instance()) {
        std::fprintf(stderr, "a non-widget Qt application runs already; windows cannot be shown\n");
        std::abort();
    }
    // One pixel of the program is one pixel of the screen, whatever dpi the
    // desktop names (Xft.dpi 192 would otherwise halve every size).
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    static std::string name = core::programFolder() + "/capsilo3se";
    static char option[] = "-platform", platform[] = "offscreen";
    static int argc = offscreen ? 3 : 1;
    static char* argv[] = { name.data(), offscreen ? option : nullptr, platform, nullptr };
    auto* app = new ReportingApplication(argc, argv); // lives as long as the process
    app->setQuitOnLastWindowClosed(false); // hidden forms keep the program alive
    setDoEventsHandler([] { pumpEvents(); });
    setMsgBoxHandler(showMessageBoxDialog);
    applicationMade();
}

[[maybe_unused]] const bool glyphHookInstalled
    = (gdi::setGuiApplicationHook([] { makeApplication(!displayNamed()); }), true);

} // namespace

void ensureApplication()
{
    makeApplication(false);
}

bool applicationRunning()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int runMessageLoop()
{
    QEventLoop loop;
    const TopLoop top;
    QEventLoop* outer = currentLoop();
    currentLoop() = &loop;
    const int code = loop.exec();
    currentLoop() = outer;
    return code;
}

void quitMessageLoop(int code)
{
    if (currentLoop())
        currentLoop()->exit(code);
}

bool DoEventsWhile(const std::function<bool()>& condition, std::optional<std::chrono::milliseconds> deadline)
{
    PumpingWait wait;
    return wait.pumpWhile(condition, deadline);
}

} // namespace platform::ui
