#pragma once

#include "app/capture/CaptureRun.h"
#include "tests/support/OwnRunState.h"

namespace capsilo::test {

// A capture run of which the sources only use CaptureOK.
class IdleRun : private capsilo::test::OwnRunState, public CaptureRun {
public:
    IdleRun()
        : CaptureRun(ownRunState)
    {
    }
    void ActivateCapture(int16_t) override { }
    void CaptureIt() override { }
    void SetMakro(int16_t&, int16_t, bool, const std::string&) override { }
    void SetMakroChanged(bool) override { }
    void Arrange_Makros() override { }
    void RestoreTrayIcon() override { }
    void StopCaptureTimer() override { }
};

} // namespace capsilo::test
