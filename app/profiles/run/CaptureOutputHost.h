#pragma once

#include "app/browser/ActionBoard.h"
#include "app/canvas/EditorCanvas.h"
#include "app/capture/CaptureRunState.h"
#include "app/delivery/FTP.h"
#include "app/delivery/MailTargets.h"
#include "app/delivery/OfficeTargets.h"
#include "app/delivery/PrintTargets.h"
#include "app/dialogs/DialogsState.h"
#include "app/dialogs/MindInsertDialog.h"
#include "app/foundation/SaveFileDialog.h"
#include "app/profiles/GlobalSettings.h"
#include "app/profiles/run/CaptureView.h"
#include "app/profiles/run/FtpUploadStatus.h"
#include "platform/core/DateTime.h"
#include "platform/ole/StdPicture.h"

#include <functional>
#include <string>

class CaptureBuffer;
class MakroState;
class WritersState;
namespace platform::shell {
class MAPISession;
class MAPIMessages;
} // namespace platform::shell

// The channels of later subsystems that a capture is delivered through, as
// the main window hosts them: each starts as a stand-in and is replaced
// when its subsystem is there, so the delivery reads them at each use.
struct CaptureChannels {
    ActionBoard*& DragIt;
    EditorCanvas*& Draw;
    ::FTP*& FTP;
    SaveFileDialog*& SaveDialog;
    OfficeTargets*& Office;
    MailTargets*& Mail;
    MindInsertDialog*& Mind;
    DialogsState*& Dialogs;
    PrintTargets*& Printing;
    platform::shell::MAPISession& MAPIS;
    platform::shell::MAPIMessages& MAPIM;
};

// What a capture's delivery and the commands on the last capture work with:
// the run's state, the main window's view, the profile store, the writers,
// the program-wide options, the capture buffer and the channels.
class CaptureOutputHost {
public:
    CaptureOutputHost(CaptureRunState& state, CaptureView& view, MakroState& makros, WritersState& writers,
        const GlobalSettings& options, const CaptureBuffer& buffer, const CaptureChannels& channels)
        : State(state)
        , View(view)
        , makros_(makros)
        , writers_(&writers)
        , options_(options)
        , buffer_(buffer)
        , channels_(channels)
    {
    }
    CaptureOutputHost(const CaptureOutputHost&) = delete;
    CaptureOutputHost& operator=(const CaptureOutputHost&) = delete;

    CaptureRunState& State;
    CaptureView& View;

    MakroState& Makros() { return makros_; }
    WritersState& Writers() { return *writers_; }
    // The program-wide options as they are now: the data folders, the action
    // board, the clipboard, the global mail and FTP accounts.
    const GlobalSettings& Options() const { return options_; }
    // The capture buffer's picture; none before the first capture.
    platform::ole::Picture CapturedPicture() const;
    // Its image, with what was drawn after the picture was set.
    platform::ole::Picture CapturedImage() const;
    // The base name that the file-name box TFileName1 shows and writes back.
    std::string FileNameBoxText() const;
    platform::core::DateTime Now() const { return Clock(); }
    // The archive folder's name of that day.
    std::string DateFolderName(const platform::core::DateTime& day) const
    {
        return ModGlobalSettings::DateFolderName(day);
    }

    ActionBoard& FrmDragIt() { return *channels_.DragIt; }
    EditorCanvas& Draw() { return *channels_.Draw; }
    // Whichever control the window hosts reports to FtpStatus.
    ::FTP& FTP();
    bool HasFtp() const { return channels_.FTP != nullptr; }
    SaveFileDialog& SaveDialog() { return *channels_.SaveDialog; }
    OfficeTargets& Office() { return *channels_.Office; }
    MailTargets& Mail() { return *channels_.Mail; }
    MindInsertDialog& FrmMind() { return *channels_.Mind; }
    // The dialogs' values: FrmMind's open flag.
    DialogsState& Dialogs() { return *channels_.Dialogs; }
    PrintTargets& Printing() { return *channels_.Printing; }
    platform::shell::MAPISession& MAPIS() { return channels_.MAPIS; }
    platform::shell::MAPIMessages& MAPIM() { return channels_.MAPIM; }

    // The writers' state the program makes, in place of the one given.
    void useWriters(WritersState& writers) { writers_ = &writers; }

    std::function<platform::core::DateTime()> Clock = platform::core::DateTime::now;
    // The FTP control's events: the upload's progress in the status panes.
    FtpUploadStatus FtpStatus { *this };

private:
    MakroState& makros_;
    WritersState* writers_;
    const GlobalSettings& options_;
    const CaptureBuffer& buffer_;
    CaptureChannels channels_;
};
