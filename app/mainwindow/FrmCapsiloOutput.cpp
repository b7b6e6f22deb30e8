/*
 * Carries the capture run's requests to the main window: showing it, its tray icon, the preview in
 * the drag panel and the status panes. The pane methods write to Panes first and then pass the
 * same value to the form's control if it exists, so Panes holds the latest values even while the
 * form has no such pane.
 */
#include "app/mainwindow/FrmCapsiloOutput.h"

#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/StatusBarPane.h"
#include "platform/ribbon/StatusBarProgressPane.h"

// Members are built in the order of their declaration, not of this list: DragIt, the channels,
// ownWriters_ and ownDialogs_ are ready before Run, which receives them, and Commands follows
// because it needs Run.
FrmCapsiloOutput::FrmCapsiloOutput(FrmCapsilo& form, MainWindowState& main, CaptureRunState& run)
    : form_(form)
    , main_(main)
    , ownWriters_(main.Makros, form)
    , Run(run, *this, *this, main.Makros, ownWriters_, main.Settings, form,
          { DragIt, form.Draw, form.FTP, form.SaveDialog, OfficeChannel, MailChannel, MindDialog, Dialogs,
              PrintChannel, form.MAPIS, form.MAPIM },
          { form.tmrCapture, form.tmrAutoCap, form.TWait }, form.Sources, form.state_)
{
}

void FrmCapsiloOutput::ShowLastCapture(const platform::ole::Picture& picture)
{
    if (!form_.DragPanel)
        return;
    platform::ole::Dispatch preview(
        platform::ole::ComPtr<platform::ole::IUnknown>::share(form_.DragPanel->object())
            .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
    // The panel is called by method name through IDispatch. Clearing first takes the previous
    // capture out before the new one is imported.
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
    // Counts each request, also one that finds no ribbon.
    ++Panes.layouts;
    if (form_.Ribbon)
        form_.Ribbon->RecalcLayout();
}
