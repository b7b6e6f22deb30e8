#include "platform/ui/PumpingWait.h"

#include "platform/ui/Application.h"
#include "platform/ui/internal/NestedWaits.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace platform::ui {

namespace {

// How often a request to end looks again whether the event loop is back at
// its top, and ends what came up meanwhile (a dialog of the shut-down).
constexpr int kEndingLookMs = 20;

struct Nesting {
    PumpingWait* innermost = nullptr;
    int waits = 0;
    int pumpingCalls = 0;
    // The loop level of the program's message loop while it runs, else 0.
    int topLevel = 0;
    bool ending = false;
    std::function<void()> pending;
    QTimer* look = nullptr;
};

Nesting& nesting()
{
    static Nesting n;
    return n;
}

bool atTheTop()
{
    const Nesting& n = nesting();
    return n.waits == 0 && n.pumpingCalls == 0 && QThread::currentThread()->loopLevel() <= n.topLevel;
}

void lookAgain();

void startLooking()
{
    Nesting& n = nesting();
    if (!n.look) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        n.look = new QTimer(app);
        n.look->setInterval(kEndingLookMs);
        QObject::connect(n.look, &QTimer::timeout, n.look, lookAgain);
    }
    n.look->start();
}

} // namespace

// Ends the program's waits and the loops of Qt's own that the program did
// not start itself (a popup menu, a file dialog).
void endEveryWait()
{
    for (PumpingWait* wait = nesting().innermost; wait; wait = wait->outer_)
        wait->end();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
    }
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

namespace {

void lookAgain()
{
    Nesting& n = nesting();
    if (!n.ending) {
        if (n.look)
            n.look->stop();
        return;
    }
    // While the request runs, or until the loop is back at its top, whatever
    // waits is ended.
    if (!n.pending || !atTheTop()) {
        endEveryWait();
        return;
    }
    const std::function<void()> request = std::move(n.pending);
    n.pending = nullptr;
    request();
    n.ending = false;
    if (n.look)
        n.look->stop();
}

} // namespace

PumpingWait::PumpingWait()
    : outer_(nesting().innermost)
    , ended_(nesting().ending)
{
    nesting().innermost = this;
    ++nesting().waits;
}

PumpingWait::~PumpingWait()
{
    nesting().innermost = outer_;
    --nesting().waits;
}

void PumpingWait::end()
{
    ended_ = true;
    if (end_) {
        const std::function<void()> end = std::move(end_);
        end_ = nullptr;
        end();
    }
}

void PumpingWait::endsBy(std::function<void()> end)
{
    end_ = std::move(end);
}

bool PumpingWait::pumpWhile(
    const std::function<bool()>& condition, std::optional<std::chrono::milliseconds> deadline)
{
    QElapsedTimer clock;
    clock.start();
    // Wakes the sleep on the event queue at the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (condition()) {
        if (ended_ || !applicationRunning())
            return false;
        if (deadline) {
            const qint64 left = deadline->count() - clock.elapsed();
            if (left <= 0)
                return false;
            wake.start(static_cast<int>(left));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool ProgramEnding()
{
    return nesting().ending;
}

void runAtTheTop(std::function<void()> request)
{
    Nesting& n = nesting();
    // Requests that come while one is under way are that one.
    if (n.ending)
        return;
    n.ending = true;
    n.pending = std::move(request);
    startLooking();
    lookAgain();
}

PumpingCall::PumpingCall()
{
    ++nesting().pumpingCalls;
}

PumpingCall::~PumpingCall()
{
    --nesting().pumpingCalls;
}

TopLoop::TopLoop()
    : outerLevel_(nesting().topLevel)
{
    if (outerLevel_ == 0)
        nesting().topLevel = QThread::currentThread()->loopLevel() + 1;
}

TopLoop::~TopLoop()
{
    nesting().topLevel = outerLevel_;
}

} // namespace platform::ui
