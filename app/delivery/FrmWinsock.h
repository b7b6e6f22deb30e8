#pragma once

#include "platform/forms/Form.h"
#include "platform/net/WinsockControl.h"

#include <cstdint>
#include <functional>

namespace platform::forms {
class Timer;
}

// The hidden window that a download's socket lives on, with the timer that
// bounds its waits for the server.
class FrmWinsock : public platform::forms::Form {
public:
    FrmWinsock();
    platform::net::WinsockControl Winsock1;
    platform::forms::Timer* TWait = nullptr;
    // Raised when TWait runs out.
    std::function<void()> WaitOver;
    // Stops the wait, if the window is still loaded.
    void StopWait();
    // Starts the wait anew, loading the window again if something unloaded it.
    void RestartWait(int32_t milliseconds);

protected:
    void createControls() override;
};
