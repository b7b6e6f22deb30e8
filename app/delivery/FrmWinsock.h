#pragma once

#include "platform/forms/Form.h"
#include "platform/net/WinsockControl.h"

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

protected:
    void createControls() override;
};
