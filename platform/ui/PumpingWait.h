#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace platform::ui {

// The re-entry guard of one cause of waiting (a capture, a transfer, a
// dialog the program waits for): it holds the cause's flag for as long as it
// lives, unless the flag was held already. A timer tick or handler that runs
// inside the events of a wait and finds its own cause's flag held returns at
// once instead of waiting a second time.
class WaitGuard {
public:
    explicit WaitGuard(bool& running)
        : running_(running)
        , entered_(!running)
    {
        running_ = true;
    }
    ~WaitGuard()
    {
        if (entered_)
            running_ = false;
    }
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;

    // False when the cause's wait was under way already.
    bool entered() const { return entered_; }

private:
    bool& running_;
    bool entered_;
};

// A wait that lets the events run (DoEvents in a loop, a dialog's own loop)
// while it lasts. Such waits nest inside the handlers whose events they let
// run. Each ends by its condition, its deadline or its cancel, and at once
// when the program is to end: a termination request ends every wait under
// way, and the program's shut-down runs once the last of them has been left,
// from the event loop's top.
class PumpingWait {
public:
    PumpingWait();
    ~PumpingWait();
    PumpingWait(const PumpingWait&) = delete;
    PumpingWait& operator=(const PumpingWait&) = delete;

    // Lets the events run, sleeping on the event queue in between, while the
    // condition holds. True when the condition ended the wait; false at the
    // deadline or when the program is to end.
    bool pumpWhile(const std::function<bool()>& condition,
        std::optional<std::chrono::milliseconds> deadline = std::nullopt);
    // How a loop that is not this one's (a dialog's) is ended when the
    // program is to end; called at most once.
    void endsBy(std::function<void()> end);
    // The program is to end: the wait is over, or not to begin.
    bool ended() const { return ended_; }

private:
    friend void endEveryWait();
    void end();

    PumpingWait* outer_;
    std::function<void()> end_;
    bool ended_ = false;
};

// True from a termination request until the shut-down it asked for has run:
// every wait returns at once, a message box gives its cancelling answer
// without being shown.
bool ProgramEnding();

} // namespace platform::ui
