/*
 * Lets output code reach the main window's pictures, settings, counter, status pane and tray icon
 * through FrmCapsiloOutput. Most methods forward one call to form_ or read one value from main_.
 * The pane and tray methods also update state: the hot key line is kept in Panes, and the tray
 * record is shared with the window's own shutdown.
 */
#include "app/mainwindow/FrmCapsiloOutput.h"

#include "app/capture/ModCapDC.h"
#include "app/foundation/ModErrorReport.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/StatusBarPane.h"

using platform::forms::PictureBox;

// The result is a reference, so the window's control must exist before this is called.
PictureBox& FrmCapsiloOutput::CapturedPic()
{
    return *form_.CapturedPic;
}

PictureBox& FrmCapsiloOutput::tmpPicBoxGray()
{
    return *form_.tmpPicBoxGray;
}

PictureBox& FrmCapsiloOutput::PicCaptionTemp()
{
    return *form_.PicCaptionTemp;
}

platform::ole::Picture FrmCapsiloOutput::CopyDCPicture()
{
    // DCPic is null until FrmPics has created its controls, so the load must precede the
    // dereference.
    form_.pictures_.Load();
    return ModCapDC::CopyDCPicture(*form_.CapturedPic, *form_.pictures_.DCPic);
}

int16_t FrmCapsiloOutput::WatermarkPos() const
{
    return main_.Settings.WatermarkPos;
}

int16_t FrmCapsiloOutput::WatermarkTransparenz() const
{
    return main_.Settings.WatermarkTransparenz;
}

std::string FrmCapsiloOutput::WatermarkPath() const
{
    return main_.Settings.WatermarkPath;
}

std::string FrmCapsiloOutput::LanguageFile() const
{
    return main_.Makros.LanguageFile;
}

void FrmCapsiloOutput::HideMainWindow()
{
    form_.Hide();
    form_.Refresh();
}

void FrmCapsiloOutput::ShowCounter()
{
    form_.Counter.Show();
}

void FrmCapsiloOutput::ReportFailure(const std::exception& failure, const std::string& handler, long location)
{
    ModErrorReport::ReportFailure(failure, handler, location, form_.errorWindow_);
}

void FrmCapsiloOutput::FadeCaptureButton(int32_t opacity)
{
    form_.fadeCaptureButton(opacity);
}

platform::ui::Hwnd FrmCapsiloOutput::CaptureButtonWindow()
{
    return form_.captureButtonWindow();
}

clsToolTip& FrmCapsiloOutput::ToolTip()
{
    return form_.MainToolTip;
}

void FrmCapsiloOutput::HotKeyPane(const std::string& line)
{
    Panes.hotKeyTooltip = line;
    Panes.hotKeyText = line;
    // The field is null until the ribbon's status bar has been built; until then the line is only
    // kept in Panes.
    if (form_.HotKeyPane) {
        form_.HotKeyPane->ToolTipText(line);
        form_.HotKeyPane->Text(line);
    }
}

void FrmCapsiloOutput::ModifyTrayTip(const std::vector<std::string>& lines)
{
    const auto& app = platform::forms::App();
    // The tip goes into the window first because trayRecord takes no arguments and works from the
    // window's state.
    form_.trayTip_ = ModTrayIcon::Tip(app.Major(), app.Minor(), app.Revision(), lines);
    form_.TrayIconData = form_.trayRecord();
    // A tray that is not there refuses it; the tip shows when the icon comes.
    form_.Shell_NotifyIcon(NIM_MODIFY, form_.TrayIconData);
}

void FrmCapsiloOutput::RemoveTrayIcon()
{
    // The flag is cleared only when the removal succeeds, so a refused call leaves the icon
    // counted as shown.
    if (form_.Shell_NotifyIcon(NIM_DELETE, form_.TrayIconData))
        form_.trayIconShown_ = false;
}
