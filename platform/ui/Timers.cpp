#include "platform/ui/Messages.h"
#include "platform/ui/internal/WindowTable.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>

namespace platform::ui {

namespace {

// The system's shortest timer period.
constexpr uint32_t USER_TIMER_MINIMUM = 10;

std::map<std::pair<Hwnd, uintptr_t>, QPointer<QTimer>>& timers()
{
    static std::map<std::pair<Hwnd, uintptr_t>, QPointer<QTimer>> t;
    return t;
}

} // namespace

uintptr_t SetTimer(Hwnd hwnd, uintptr_t id, uint32_t periodMs)
{
    QWidget* w = widgetOf(hwnd);
    if (!w)
        return 0;
    QPointer<QTimer>& timer = timers()[{ hwnd, id }];
    if (!timer) {
        timer = new QTimer(w); // ends with the window
        QObject::connect(timer, &QTimer::timeout, [hwnd, id] { dispatchMessage(hwnd, WM_TIMER, id, 0, {}); });
    }
    timer->start(static_cast<int>(std::max(periodMs, USER_TIMER_MINIMUM)));
    return id;
}

bool KillTimer(Hwnd hwnd, uintptr_t id)
{
    auto it = timers().find({ hwnd, id });
    if (it == timers().end())
        return false;
    const bool existed = !it->second.isNull();
    delete it->second.data();
    timers().erase(it);
    return existed;
}

} // namespace platform::ui
