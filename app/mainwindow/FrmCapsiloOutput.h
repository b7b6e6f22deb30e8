#pragma once

#include "app/browser/ActionBoardStandIn.h"
#include "app/delivery/MailTargets.h"
#include "app/delivery/PrintTargets.h"
#include "app/dialogs/MindInsertDialog.h"
#include "app/mainwindow/LastCapture.h"
#include "app/profiles/run/CaptureRunHost.h"
#include "app/writers/WritersState.h"

#include <cstdint>
#include <functional>
#include <string>

class FrmCapsilo;
class MainWindowState;
struct CaptureRunState;

// The main window as the capture run sees it: its view of the run (shown,
// hidden, preview, countdown, tray icon, status panes, capture button,
// problem report), its hidden picture boxes for the picture stages, and
// the run's host, which joins them with the program's run state, the
// stores, the window's timers and sources and the channels of later
// subsystems, each a stand-in that records until its subsystem replaces it.
// It holds the commands on the last capture.
class FrmCapsiloOutput : public CaptureView, public CaptureStageHost {
public:
    FrmCapsiloOutput(FrmCapsilo& form, MainWindowState& main, CaptureRunState& run);

    platform::forms::PictureBox& CapturedPic() override;
    platform::forms::PictureBox& tmpPicBoxGray() override;
    platform::forms::PictureBox& PicCaptionTemp() override;
    platform::ole::Picture CopyDCPicture() override;
    int16_t WatermarkPos() const override;
    int16_t WatermarkTransparenz() const override;
    std::string WatermarkPath() const override;
    std::string LanguageFile() const override;

    void ShowMainWindow() override;
    void HideMainWindow() override;
    void ShowLastCapture(const platform::ole::Picture& picture) override;
    void ShowCounter() override;
    void AddTrayIcon() override;
    void RemoveTrayIcon() override;
    void ModifyTrayTip(const std::vector<std::string>& lines) override;
    void PaneStatus(const std::string& text) override;
    void ProgressRange(int32_t minimum, int32_t maximum) override;
    void ProgressValue(int32_t value) override;
    void RecalcLayout() override;
    void HotKeyPane(const std::string& line) override;
    void FadeCaptureButton(int32_t opacity) override;
    platform::ui::Hwnd CaptureButtonWindow() override;
    clsToolTip& ToolTip() override;
    void ReportFailure(const std::exception& failure, const std::string& handler, long location) override;

    // What the status panes were last given; the ribbon's panes show it.
    struct StatusPanes {
        std::string text;
        std::string tooltip;
        int32_t minimum = 0, maximum = 100, value = 0;
        int layouts = 0;
        // The hot-key pane 300's text and tooltip.
        std::string hotKeyText;
        std::string hotKeyTooltip;
    } Panes;

    ActionBoard* DragIt = &recordedDragIt_;
    // The program's office programs; none until it gives them.
    OfficeTargets* OfficeChannel = nullptr;
    // The program's mail routes; none until it gives them.
    MailTargets* MailChannel = nullptr;
    // The program's mind-map dialog; none until it gives it.
    MindInsertDialog* MindDialog = nullptr;
    // The program's dialogs' values; the window's own until it gives them.
    DialogsState* Dialogs = &ownDialogs_;
    // The program's printing; none until it gives it.
    PrintTargets* PrintChannel = nullptr;
    // The stand-in board's first creation sets the drag-out's flag, as the
    // board's own does.
    void ReportBoardCreation(bool& created) { recordedDragIt_.DragActionboard = &created; }

private:
    FrmCapsilo& form_;
    MainWindowState& main_;
    WritersState ownWriters_;
    RecordedActionBoard recordedDragIt_;
    DialogsState ownDialogs_;

public:
    // The capture requests, the hot keys, the capture runs and the commands
    // on the last capture work with it.
    CaptureRunHost Run;
    LastCapture Commands { Run };
};
