#pragma once

#include "app/canvas/EditorCanvas.h"
#include "app/mainwindow/LastCapture.h"
#include "app/profiles/run/CaptureRunHost.h"
#include "app/profiles/run/FtpUploadStatus.h"
#include "app/writers/WritersState.h"

#include <cstdint>
#include <functional>
#include <string>

class FrmCapsilo;
class MainWindowState;

// The main window as its capture requests, hot keys and capture runs see
// it: its timers, capture button, sources and hidden picture boxes, its
// capture buffer, preview and tray icon, the values of the last capture,
// the status panes, and the channels of later subsystems, each a stand-in
// that records until its subsystem replaces it. It handles the FTP
// control's events and holds the commands on the last capture.
class FrmCapsiloOutput : public CaptureRunHost {
public:
    FrmCapsiloOutput(FrmCapsilo& form, MainWindowState& main);

    platform::forms::PictureBox& CapturedPic() override;
    platform::forms::PictureBox& tmpPicBoxGray() override;
    platform::forms::PictureBox& PicCaptionTemp() override;
    platform::ole::Picture CopyDCPicture() override;
    int16_t WatermarkPos() const override;
    int16_t WatermarkTransparenz() const override;
    std::string WatermarkPath() const override;
    std::string LanguageFile() const override;

    platform::forms::Timer& tmrCapture() override;
    platform::forms::Timer& tmrAutoCap() override;
    platform::forms::Timer& TWait() override;
    int32_t& CapCounter() override;
    bool& CaptureRunning() override;
    void HideMainWindow() override;
    void ShowCounter() override;
    void KeepCursorCopy() override;
    void ReportFailure(const std::exception& failure, const std::string& handler, long location) override;
    void FadeCaptureButton(int32_t opacity) override;
    platform::ui::Hwnd CaptureButtonWindow() override;
    clsToolTip& ToolTip() override;
    bool RemoveAllHotkeys() override;
    bool AddHotkey(int32_t keyCode, int32_t modifiers, int32_t id) override;
    void HotKeyPane(const std::string& line) override;
    void ModifyTrayTip(const std::vector<std::string>& lines) override;
    int16_t& CaptureOK() override;
    int16_t& WindowSelection() override;
    bool& WindowSelectionCancelled() override;
    platform::ui::Hwnd& WindowCapHWND() override;
    bool AddWatermark() const override;
    void RemoveTrayIcon() override;
    bool CaptureSource(int16_t quelle) override;
    bool ShowWindowPicker() override;
    void CapChosenWindow(platform::ui::Hwnd& window) override;

    MakroState& Makros() override;
    WritersState& Writers() override { return *writers_; }
    const GlobalSettings& Options() const override;
    platform::ole::Picture CapturedPicture() const override;
    void ShowLastCapture(const platform::ole::Picture& picture) override;
    void AddTrayIcon() override;
    void ShowMainWindow() override;
    std::string FileNameBoxText() const override;
    std::string& LastCapturedFileName() override { return LastCapturedFile; }
    int32_t& TempFileCounter() override;
    int16_t& MindInsert() override { return MindInsertMode; }
    std::string& ArchiveFolder() override { return ArchiveFolderOfDay; }
    platform::core::DateTime Now() const override { return Clock(); }
    std::string DateFolderName(const platform::core::DateTime& day) const override;
    void PaneStatus(const std::string& text) override;
    void ProgressRange(int32_t minimum, int32_t maximum) override;
    void ProgressValue(int32_t value) override;
    void RecalcLayout() override;
    ActionBoard& FrmDragIt() override { return *DragIt; }
    EditorCanvas& Draw() override;
    FtpConnection& FTP() override;
    SaveFileDialog& SaveDialog() override;
    OfficeTargets& Office() override { return *OfficeChannel; }
    MailTargets& Mail() override { return *MailChannel; }
    MindInsertDialog& FrmMind() override { return *MindDialog; }
    PrintTargets& Printing() override { return *PrintChannel; }
    platform::shell::MAPISession& MAPIS() override;
    platform::shell::MAPIMessages& MAPIM() override;

    // The writers' state the program makes, in place of this one's own.
    void useWriters(WritersState& writers) { writers_ = &writers; }

    // The full path of the file of the last capture; "" before the first.
    std::string LastCapturedFile;
    int16_t MindInsertMode = 0;
    std::string ArchiveFolderOfDay;
    std::function<platform::core::DateTime()> Clock = platform::core::DateTime::now;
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
    OfficeTargets* OfficeChannel = &recordedOffice_;
    MailTargets* MailChannel = &recordedMail_;
    MindInsertDialog* MindDialog = &recordedMind_;
    PrintTargets* PrintChannel = &recordedPrint_;
    FtpUploadStatus FtpStatus { *this };
    LastCapture Commands { *this };

private:
    FrmCapsilo& form_;
    MainWindowState& main_;
    WritersState ownWriters_;
    WritersState* writers_ = &ownWriters_;
    RecordedActionBoard recordedDragIt_;
    RecordedOfficeTargets recordedOffice_;
    RecordedMailTargets recordedMail_;
    RecordedMindInsertDialog recordedMind_;
    RecordedPrintTargets recordedPrint_;
};
