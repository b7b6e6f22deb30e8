#include "app/mainwindow/FrmCapsiloOutput.h"

#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/mainwindow/ModGlobalSettings.h"
#include "app/profiles/MakroState.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/StatusBarPane.h"
#include "platform/ribbon/StatusBarProgressPane.h"

FrmCapsiloOutput::FrmCapsiloOutput(FrmCapsilo& form, MainWindowState& main)
    : form_(form)
    , main_(main)
    , ownWriters_(main.Makros, form)
{
}

MakroState& FrmCapsiloOutput::Makros()
{
    return main_.Makros;
}

const GlobalSettings& FrmCapsiloOutput::Options() const
{
    return main_.Settings;
}

platform::ole::Picture FrmCapsiloOutput::CapturedPicture() const
{
    return form_.CapturedPicture();
}

void FrmCapsiloOutput::ShowLastCapture(const platform::ole::Picture& picture)
{
    if (!form_.DragPanel)
        return;
    platform::ole::Dispatch preview(
        platform::ole::ComPtr<platform::ole::IUnknown>::share(form_.DragPanel->object())
            .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
    preview.Call("Clear");
    preview.Call(
        "ImportImageStdPicture", { platform::ole::Argument(platform::ole::pictureVariant(picture)) });
}

void FrmCapsiloOutput::AddTrayIcon()
{
    form_.AddTrayIcon();
}

void FrmCapsiloOutput::ShowMainWindow()
{
    form_.Show();
}

std::string FrmCapsiloOutput::FileNameBoxText() const
{
    // The file-name box shows the profile's base name and writes it back.
    return main_.Makros.CurrentMakro->Filename;
}

int32_t& FrmCapsiloOutput::TempFileCounter()
{
    return main_.TempFileCounter;
}

std::string FrmCapsiloOutput::DateFolderName(const platform::core::DateTime& day) const
{
    return ModGlobalSettings::DateFolderName(day);
}

void FrmCapsiloOutput::PaneStatus(const std::string& text)
{
    Panes.text = text;
    Panes.tooltip = text;
    if (form_.PaneStatus) {
        form_.PaneStatus->Text(text);
        form_.PaneStatus->ToolTipText(text);
    }
}

void FrmCapsiloOutput::ProgressRange(int32_t minimum, int32_t maximum)
{
    Panes.minimum = minimum;
    Panes.maximum = maximum;
    if (form_.ProgressBar) {
        form_.ProgressBar->Min(minimum);
        form_.ProgressBar->Max(maximum);
    }
}

void FrmCapsiloOutput::ProgressValue(int32_t value)
{
    Panes.value = value;
    if (form_.ProgressBar)
        form_.ProgressBar->Value(value);
}

void FrmCapsiloOutput::RecalcLayout()
{
    ++Panes.layouts;
    if (form_.Ribbon)
        form_.Ribbon->RecalcLayout();
}

EditorCanvas& FrmCapsiloOutput::Draw()
{
    return *form_.Draw;
}

FtpConnection& FrmCapsiloOutput::FTP()
{
    // Whichever control the window hosts reports to the window's handlers.
    form_.FTP->Events = &FtpStatus;
    return *form_.FTP;
}

SaveFileDialog& FrmCapsiloOutput::SaveDialog()
{
    return *form_.SaveDialog;
}

platform::shell::MAPISession& FrmCapsiloOutput::MAPIS()
{
    return form_.MAPIS;
}

platform::shell::MAPIMessages& FrmCapsiloOutput::MAPIM()
{
    return form_.MAPIM;
}
