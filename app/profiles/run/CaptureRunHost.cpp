/*
 * Carries out the host calls that reach into the buffer, the profile store, the FTP control and
 * the capture sources, reporting an absent source as false where the caller can choose another
 * way.
 */
#include "app/profiles/run/CaptureRunHost.h"

#include "app/foundation/FoundationState.h"
#include "app/profiles/MakroState.h"
#include "app/writers/CaptureBuffer.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Icons.h"

platform::ole::Picture CaptureOutputHost::CapturedPicture() const
{
    return buffer_.CapturedPicture();
}

platform::ole::Picture CaptureOutputHost::CapturedImage() const
{
    return buffer_.CapturedImage();
}

std::string CaptureOutputHost::FileNameBoxText() const
{
    return makros_.CurrentMakro->Filename;
}

::FTP& CaptureOutputHost::FTP()
{
    // Attached at each use, because the window may have replaced the control since the last call.
    // HasFtp() must hold beforehand.
    channels_.FTP->Events = &FtpStatus;
    return *channels_.FTP;
}

void CaptureRunHost::KeepCursorCopy()
{
    foundation_.ArrowCursorCopy = platform::gdi::CopyIcon(platform::desktop::GetCursor());
}

bool CaptureRunHost::CaptureSource(int16_t quelle)
{
    // The range is tested first, so a negative or too large number never indexes the table.
    if (quelle < 0 || quelle >= SourceTable::kCount || !sources_.ByQuelle[quelle])
        return false;
    sources_.ByQuelle[quelle]();
    return true;
}

bool CaptureRunHost::ShowWindowPicker()
{
    if (!sources_.ShowWindowPicker)
        return false;
    sources_.ShowWindowPicker();
    return true;
}

void CaptureRunHost::CapChosenWindow(platform::ui::Hwnd& window)
{
    if (sources_.CapChosenWindow)
        sources_.CapChosenWindow(window);
}
