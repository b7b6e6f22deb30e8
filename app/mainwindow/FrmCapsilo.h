#pragma once

#include "app/capture/CaptureRun.h"
#include "app/capture/FrmCounter.h"
#include "app/foundation/FoundationState.h"
#include "app/mainwindow/EditorCanvas.h"
#include "app/mainwindow/EditorProject.h"
#include "app/mainwindow/FrmCapsiloOutput.h"
#include "app/mainwindow/FtpConnection.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/mainwindow/SaveFileDialog.h"
#include "app/mainwindow/SourceTable.h"
#include "app/mainwindow/ThemeControls.h"
#include "app/mainwindow/TrayIconData.h"
#include "app/mainwindow/UpdateCheck.h"
#include "app/writers/CaptureBuffer.h"
#include "platform/forms/Form.h"
#include "platform/ole/Dispatch.h"
#include "platform/shell/MapiControls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::forms {
class PictureBox;
class Timer;
class UserControl;
} // namespace platform::forms
struct CaptureState;
class FrmError;
class FrmPics;
class MakroState;

// The main window, as far as its controls exist so far: it loads (reading
// the language, building the capture buffer and the work picture box,
// fixing the data and pictures folders, loading the profiles or writing the
// first-run ones, applying the skin and its colours, reading the global
// settings, selecting the last profile, restoring its placement across the
// monitors, registering the hot keys, starting the update check), hosts the
// capture button, the preview and the tray icon, shows,
// hides and, at a real exit, shuts down; it owns the mail controls of the
// problem report. Its CapturedPic is the writers' capture buffer. It runs the
// captures as far as their sources: the countdown or the delay, the buffer,
// the source.
class FrmCapsilo : public platform::forms::Form, public CaptureBuffer, public CaptureRun {
public:
    FrmCapsilo(FoundationState& state, MainWindowState& mainState, FrmError& errorWindow, FrmPics& pictures,
        CaptureState& capture);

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

    // Paints the window's controls in the current skin's colours.
    void SetColors();

    // Adds, changes or removes the program's tray icon; false when the
    // shell did not.
    bool Shell_NotifyIcon(uint32_t message, const NOTIFYICONDATA& data);
    // The tray icon added back after a capture that removed it.
    void AddTrayIcon();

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

    // The big capture button and the preview of the last capture, from the
    // two control libraries the program ships.
    platform::forms::UserControl* PicCapture = nullptr;
    platform::forms::UserControl* DragPanel = nullptr;
    // Hidden: the tray icon's clicks arrive at it as mouse moves.
    platform::forms::PictureBox* PicTray = nullptr;

    platform::shell::MAPISession MAPIS;
    platform::shell::MAPIMessages MAPIM;

    // What the window reaches of later subsystems; each starts as a stand-in
    // that records its calls and is replaced when its subsystem is there.
    EditorProject* Editor = &recordedEditor_;
    SaveFileDialog* SaveDialog = &recordedSaveDialog_;
    FtpConnection* FTP = &recordedFtp_;
    EditorCanvas* Draw = &recordedDraw_;
    // The colour theme reaches the controls through this; the command bars'
    // refresh is plugged in with the ribbon.
    FormThemeControls ThemeTargets { *this };
    // The new-profile wizard, shown modeless when no profile exists.
    std::function<void()> ShowMakroNew;
    RecordedNotice UpdateHinweis;
    UpdateCheck Updates { [] { return std::make_unique<RecordedDownload>(); }, UpdateHinweis };

protected:
    void createControls() override;
    void Form_Load() override;
    // Anything but the session's end, an unload from code or a requested
    // exit only hides the window: to the tray, or minimised while there is
    // no tray icon. Otherwise the shut-down runs; a save that the user
    // cancels after asking for it cancels an exit of the exit command.
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // The load's profile selection and its placement across the monitors.
    void selectStartProfile(std::optional<int32_t> storedIndex);
    void restorePlacement();
    // The exit's save prompt; false when the exit is cancelled.
    bool saveEditorProject(int16_t UnloadMode);
    void writeExitSettings();
    void tmrCapture_Timer();
    void tmrHandle_Timer();
    void captureChosenWindow();
    void hostControls();
    // The capture button's picture, its opacity in percent, and its picture
    // released.
    void loadCaptureButton();
    void fadeCaptureButton(int32_t opacity);
    void clearCaptureButton();
    static constexpr int32_t kRestingOpacity = 50;
    void PicCapture_Event(platform::ole::DISPID event);
    void PicTray_MouseMove(float X);
    NOTIFYICONDATA trayRecord();

    FoundationState& state_;
    MainWindowState& main_;
    MakroState& makros_;
    GlobalSettings& settings_;
    FrmError& errorWindow_;
    FrmPics& pictures_;
    CaptureState& capture_;
    bool capturing_ = false;
    // Whether the tray shows the window's icon, so that hiding leaves it reachable.
    bool trayIconShown_ = false;
    // Whether the window offers the exit command (its ribbon's, its tray
    // menu's). Until it does, the close box is the user's way to end.
    bool offersExitCommand_ = false;
    platform::ole::EventConnection picCaptureEvents_;
    RecordedEditorProject recordedEditor_;
    RecordedSaveDialog recordedSaveDialog_;
    RecordedFtpConnection recordedFtp_;
    RecordedEditorCanvas recordedDraw_;
    // Milliseconds of the delay still to run: the timer's interval has a
    // limit below the longest delay.
    int32_t delayLeft_ = 0;

public:
    // The delivery of a capture and the commands on the last one.
    FrmCapsiloOutput Output { *this, main_ };
};
