#pragma once

#include "app/mainwindow/EditorCanvas.h"
#include "app/mainwindow/LastCapture.h"
#include "app/profiles/CaptureOutputHost.h"
#include "app/profiles/FtpUploadStatus.h"
#include "app/writers/WritersState.h"

#include <cstdint>
#include <functional>
#include <string>

class FrmCapsilo;
class MainWindowState;

// The main window as a capture's delivery sees it: its capture buffer,
// preview and tray icon, the values of the last capture, the status panes,
// and the channels of later subsystems, each a stand-in that records until
// its subsystem replaces it. It handles the FTP control's events and holds
// the commands on the last capture.
class FrmCapsiloOutput : public CaptureOutputHost {
public:
    FrmCapsiloOutput(FrmCapsilo& form, MainWindowState& main);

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
    void ProgressValue(int32_t value) override { Panes.value = value; }
    void RecalcLayout() override { ++Panes.layouts; }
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
    // The status panes' state until the ribbon's panes take it.
    struct StatusPanes {
        std::string text;
        std::string tooltip;
        int32_t minimum = 0, maximum = 100, value = 0;
        int layouts = 0;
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
