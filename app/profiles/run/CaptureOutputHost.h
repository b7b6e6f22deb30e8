#pragma once

#include "app/canvas/EditorCanvas.h"
#include "app/delivery/FtpConnection.h"
#include "app/foundation/SaveFileDialog.h"
#include "app/profiles/ActionBoard.h"
#include "app/profiles/GlobalSettings.h"
#include "app/profiles/MailTargets.h"
#include "app/profiles/MindInsertDialog.h"
#include "app/profiles/OfficeTargets.h"
#include "app/profiles/PrintTargets.h"
#include "platform/core/DateTime.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

class MakroState;
class WritersState;
namespace platform::shell {
class MAPISession;
class MAPIMessages;
} // namespace platform::shell

// The main window as a capture's delivery and the commands on the last
// capture work on it: its capture buffer, preview, tray icon and status
// panes, its values of the last capture, and the channels it hosts.
class CaptureOutputHost {
public:
    virtual ~CaptureOutputHost() = default;

    virtual MakroState& Makros() = 0;
    virtual WritersState& Writers() = 0;
    // The program-wide options as they are now: the data folders, the action
    // board, the clipboard, the global mail and FTP accounts.
    virtual const GlobalSettings& Options() const = 0;

    // The capture buffer's picture; none before the first capture.
    virtual platform::ole::Picture CapturedPicture() const = 0;
    // The preview DragPanel cleared and showing the picture.
    virtual void ShowLastCapture(const platform::ole::Picture& picture) = 0;
    virtual void AddTrayIcon() = 0;
    virtual void ShowMainWindow() = 0;
    // The text of the file-name box TFileName1.
    virtual std::string FileNameBoxText() const = 0;

    virtual std::string& LastCapturedFileName() = 0;
    virtual int32_t& TempFileCounter() = 0;
    virtual int16_t& MindInsert() = 0;
    virtual std::string& ArchiveFolder() = 0;
    virtual platform::core::DateTime Now() const = 0;
    // The archive folder's name of that day.
    virtual std::string DateFolderName(const platform::core::DateTime& day) const = 0;

    // The status pane PaneStatus: its text and tooltip, always the same.
    virtual void PaneStatus(const std::string& text) = 0;
    virtual void ProgressRange(int32_t minimum, int32_t maximum) = 0;
    virtual void ProgressValue(int32_t value) = 0;
    // The ribbon's layout after a pane changed.
    virtual void RecalcLayout() = 0;

    virtual ActionBoard& FrmDragIt() = 0;
    virtual EditorCanvas& Draw() = 0;
    virtual FtpConnection& FTP() = 0;
    virtual SaveFileDialog& SaveDialog() = 0;
    virtual OfficeTargets& Office() = 0;
    virtual MailTargets& Mail() = 0;
    virtual MindInsertDialog& FrmMind() = 0;
    virtual PrintTargets& Printing() = 0;
    virtual platform::shell::MAPISession& MAPIS() = 0;
    virtual platform::shell::MAPIMessages& MAPIM() = 0;
};
