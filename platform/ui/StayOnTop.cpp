#include "platform/ui/internal/StayOnTop.h"

namespace platform::ui {

namespace {

// Constant-initialised, so set before any installer runs.
StayOnTopTeller stayOnTopTeller = nullptr;

} // namespace

void setStayOnTopTeller(StayOnTopTeller teller)
{
    stayOnTopTeller = teller;
}

bool tellStayOnTop(Hwnd hwnd, bool on)
{
    return stayOnTopTeller && hwnd != 0 && stayOnTopTeller(hwnd, on);
}

} // namespace platform::ui
