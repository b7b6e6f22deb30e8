#pragma once

#include "app/capture/CaptureRun.h"
#include "app/capture/FrmCounter.h"
#include "app/foundation/FoundationState.h"
#include "app/mainwindow/GlobalSettings.h"
#include "app/mainwindow/SourceTable.h"
#include "app/mainwindow/TrayIconData.h"
#include "app/writers/CaptureBuffer.h"
#include "platform/forms/Form.h"
#include "platform/shell/MapiControls.h"

#include <cstdint>
#include <string>

namespace platform::forms {
class PictureBox;
class Timer;
} // namespace platform::forms
struct CaptureState;
class FrmError;
class FrmPics;
class MakroState;

// The main window, as far as the foundation, the profile store and the
// capture engine use it so far: it loads (reading the language, building the
// capture buffer and the work picture box, fixing the data and pictures
// folders, loading the profiles or writing the first-run ones, applying the
// skin, reading the global settings, registering the hot keys), shows, hides
// and unloads, and owns the mail controls of the problem report. Its
// CapturedPic is the writers' capture buffer. It runs the captures as far as
// their sources: the countdown or the delay, the buffer, the source.
class FrmCapsilo : public platform::forms::Form, public CaptureBuffer, public CaptureRun {
public:
    FrmCapsilo(FoundationState& state, MakroState& makros, GlobalSettings& settings, FrmError& errorWindow,
        FrmPics& pictures, CaptureState& capture);

    platform::ole::Picture CapturedPicture() const override;

    // CaptureRun. A capture request or capture that arrives while a capture
    // runs (from inside a source's wait) is ignored.
    void ActivateCapture(int16_t unused) override;
    void CaptureIt() override;
    void SetMakro(int16_t& index, int16_t quelle, bool changeQuelle, const std::string& name) override;
    void SetMakroChanged(bool flag) override;
    void Arrange_Makros() override;
    void RestoreTrayIcon() override;
    void StopCaptureTimer() override;

    // Unregisters the recorded hot keys and registers the one key or one per
    // profile on the hot-key window.
    void ActivateHotkeys();
    // The virtual-key code of a key name; 0 for a name it does not know.
    int32_t GetKeyInteger(const std::string& key) const;

    // Until the program has a tray icon there is none to change: does
    // nothing and gives false.
    bool Shell_NotifyIcon(uint32_t message, const NOTIFYICONDATA& data);

    SourceTable Sources;
    FrmCounter Counter;
    NOTIFYICONDATA TrayIconData;
    // The delay before a capture without the countdown.
    platform::forms::Timer* tmrCapture = nullptr;
    // Keeps WindowUnderCursor.
    platform::forms::Timer* tmrHandle = nullptr;
    static constexpr int32_t kHandleInterval = 20;

    // The capture buffer: hidden, borderless, flat, in twips, sized by its
    // picture.
    platform::forms::PictureBox* CapturedPic = nullptr;
    // Where the window capture sources put their desktop copy.
    platform::forms::PictureBox* tmpPicBox = nullptr;

    platform::shell::MAPISession MAPIS;
    platform::shell::MAPIMessages MAPIM;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void tmrCapture_Timer();
    void tmrHandle_Timer();
    void captureChosenWindow();

    FoundationState& state_;
    MakroState& makros_;
    GlobalSettings& settings_;
    FrmError& errorWindow_;
    FrmPics& pictures_;
    CaptureState& capture_;
    bool capturing_ = false;
    // Milliseconds of the delay still to run: the timer's interval has a
    // limit below the longest delay.
    int32_t delayLeft_ = 0;
};
