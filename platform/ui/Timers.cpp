#include "platform/ui/Messages.h"
#include "platform/ui/internal/WindowTable.h"

#include <QCoreApplication>
#include <QDateTime>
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

// The callbacks of timers set with one; a tick without goes to the window.
std::map<std::pair<Hwnd, uintptr_t>, TIMERPROC>& callbacks()
{
    static std::map<std::pair<Hwnd, uintptr_t>, TIMERPROC> c;
    return c;
}

void tick(Hwnd hwnd, uintptr_t id)
{
    auto it = callbacks().find({ hwnd, id });
    if (it == callbacks().end()) {
        dispatchMessage(hwnd, WM_TIMER, id, 0, {});
        return;
    }
    // The callback may kill or set its own timer.
    const TIMERPROC callback = it->second;
    callback(hwnd, WM_TIMER, id, static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
}

} // namespace

uintptr_t SetTimer(Hwnd hwnd, uintptr_t id, uint32_t periodMs)
{
    return SetTimer(hwnd, id, periodMs, nullptr);
}

uintptr_t SetTimer(Hwnd hwnd, uintptr_t id, uint32_t periodMs, TIMERPROC callback)
{
    QObject* owner = hwnd ? static_cast<QObject*>(widgetOf(hwnd)) : QCoreApplication::instance();
    if (!owner)
        return 0;
    if (!hwnd) {
        // A thread timer: an id of its own unless the caller's is one.
        static uintptr_t nextThreadTimer = 0x7F00;
        if (!timers().count({ 0, id }))
            id = ++nextThreadTimer;
    }
    QPointer<QTimer>& timer = timers()[{ hwnd, id }];
    if (!timer) {
        timer = new QTimer(owner); // ends with the window
        QObject::connect(timer, &QTimer::timeout, [hwnd, id] { tick(hwnd, id); });
    }
    if (callback)
        callbacks()[{ hwnd, id }] = std::move(callback);
    else
        callbacks().erase({ hwnd, id });
    timer->start(static_cast<int>(std::max(periodMs, USER_TIMER_MINIMUM)));
    return id;
}

bool KillTimer(Hwnd hwnd, uintptr_t id)
{
    callbacks().erase({ hwnd, id });
    auto it = timers().find({ hwnd, id });
    if (it == timers().end())
        return false;
    const bool existed = !it->second.isNull();
    // The timer is a child of the window: deleting it at once would change
    // the window's children under a walk of them (a control that kills its
    // timer while its window hides them).
    if (QTimer* timer = it->second.data()) {
        timer->stop();
        timer->deleteLater();
    }
    timers().erase(it);
    return existed;
}

std::vector<uintptr_t> timerIds(Hwnd hwnd)
{
    std::vector<uintptr_t> ids;
    for (const auto& [key, timer] : timers())
        if (key.first == hwnd && timer && timer->isActive())
            ids.push_back(key.second);
    return ids;
}

uint32_t timerPeriod(Hwnd hwnd, uintptr_t id)
{
    const auto it = timers().find({ hwnd, id });
    return it == timers().end() || !it->second || !it->second->isActive()
        ? 0
        : static_cast<uint32_t>(it->second->interval());
}

bool tickTimerNow(Hwnd hwnd, uintptr_t id)
{
    if (!timerPeriod(hwnd, id))
        return false;
    timers()[{ hwnd, id }]->start();
    tick(hwnd, id);
    return true;
}

} // namespace platform::ui
