#include "platform/ui/EventPump.h"

#include "platform/ui/DoEvents.h"
#include "platform/ui/internal/NestedWaits.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace platform::ui {

namespace {

// A call that follows the previous return within this time did no work.
constexpr qint64 kIdleGapNs = 1'000'000;
// Idle calls for this long mean the caller waits for an event.
constexpr qint64 kSpinBeforeSleepNs = 10'000'000;
// The events of a working loop run at least this often.
constexpr qint64 kWorkSliceNs = 1'000'000;
// The longest sleep of one call, so that a caller that works after all
// goes on soon.
constexpr int kSleepSliceMs = 10;

struct IdleStreak {
    QElapsedTimer clock;
    qint64 lastReturn = -1;
    qint64 streakStart = -1;
};

IdleStreak& streak()
{
    static IdleStreak s;
    if (!s.clock.isValid())
        s.clock.start();
    return s;
}

} // namespace

void DoEventsBetweenWork()
{
    // A pass costs microseconds, a block of work less: a pass per
    // millisecond keeps the window as responsive as a pass per call.
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.nsecsElapsed() < kWorkSliceNs)
        return;
    pumpEvents(false);
    sinceLast.start();
}

void pumpEvents(bool mayWait)
{
    auto* dispatcher = QThread::currentThread()->eventDispatcher();
    if (!dispatcher)
        return;
    const PumpingCall call;
    IdleStreak& s = streak();
    const qint64 now = s.clock.nsecsElapsed();
    const bool cameStraightBack = s.lastReturn >= 0 && now - s.lastReturn < kIdleGapNs;

    QCoreApplication::sendPostedEvents();
    const bool ran = dispatcher->processEvents(QEventLoop::AllEvents);
    if (ran || !cameStraightBack || !mayWait) {
        s.streakStart = ran ? -1 : now;
    } else if (s.streakStart < 0) {
        s.streakStart = now;
    } else if (now - s.streakStart >= kSpinBeforeSleepNs) {
        QTimer slice;
        slice.setSingleShot(true);
        slice.start(kSleepSliceMs);
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    s.lastReturn = s.clock.nsecsElapsed();
}

} // namespace platform::ui
