#pragma once

// Where the event loop stands: inside waits and DoEvents calls, or at its
// top. Inside the platform layer only.
#include <functional>

namespace platform::ui {

// Runs the request where no wait, DoEvents call or dialog loop is under
// way: at once when the event loop is at its top, else once every wait has
// been ended and left. Until the request has run, ProgramEnding() is true.
void runAtTheTop(std::function<void()> request);

// A DoEvents call under way: a request to end waits for its return.
class PumpingCall {
public:
    PumpingCall();
    ~PumpingCall();
    PumpingCall(const PumpingCall&) = delete;
    PumpingCall& operator=(const PumpingCall&) = delete;
};

// The program's message loop runs (its outermost level is the top).
class TopLoop {
public:
    TopLoop();
    ~TopLoop();
    TopLoop(const TopLoop&) = delete;
    TopLoop& operator=(const TopLoop&) = delete;

private:
    int outerLevel_;
};

} // namespace platform::ui
