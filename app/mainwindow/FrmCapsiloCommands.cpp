/*
 * Carries out the main window's ribbon commands and keeps their check marks in step with the
 * current clsMakro. An id is looked up in the tables first, in the order windows, sources,
 * options, targets, and reaches the switch when none of them has it. The source, option and target
 * handlers change makros_.CurrentMakro and use SelectedMakroIndex to find the button that shows
 * it, so the two have to stand for the same entry. Controls are fetched by name and may be null,
 * in which case the handlers skip that part of the display.
 */
#include "app/foundation/ModHelp.h"
#include "app/foundation/ModLanguage.h"
#include "app/mainwindow/CommandRows.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/MainCommands.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/shell/NotifyIcon.h"

#include <algorithm>
#include <limits>

using platform::ribbon::RibbonControl;

namespace {

// The commands that only show a window: with the main window as owner or
// without one, and the picture browser's page.
struct WindowCommand {
    int32_t id;
    MainWindows::Window window;
    bool owned = false;
    // Below zero means that no page is chosen; 0 is a real page, as the row for 1005 shows.
    int32_t page = -1;
};
constexpr WindowCommand kWindowCommands[] = {
    { 1004, MainWindows::FrmKonvert },
    { 1005, MainWindows::FrmEdit, false, 0 },
    { 1006, MainWindows::FrmEdit, false, 3 },
    { 1009, MainWindows::FrmInfo },
    { 1011, MainWindows::FrmMakros, true },
    { 1013, MainWindows::FrmMakroNew },
    { 1016, MainWindows::FrmUpdate },
    { 1018, MainWindows::FrmAufnahmen },
    { 1022, MainWindows::FrmOptionen, true },
    { 1025, MainWindows::FrmOptionsEffekte, true },
    { 1026, MainWindows::FrmGroups },
    { 1027, MainWindows::FrmAufnahmen },
    { 1029, MainWindows::FrmFolder },
};

// The status bar switch with this id does the same as ribbon command 700.
constexpr int32_t kHideSwitch = 700;

} // namespace

void FrmCapsilo::ExecuteMainCommand(RibbonControl& control)
{
    const int32_t id = control.Id();
    if (const WindowCommand* c = rowOf(kWindowCommands, id)) {
        Windows->Show(c->window, c->owned ? this : nullptr);
        // The page is chosen after the window is shown. Command 1006 shows FrmEdit without an
        // owner and then picks page 3; 1009 keeps the default of -1 and ends here.
        if (c->page >= 0)
            Windows->Show_Tab(c->page);
        return;
    }
    if (const auto* c = rowOf(MainCommands::kSourceCommands, id))
        return setSource(control, c->quelle);
    if (const auto* c = rowOf(MainCommands::kOptionCommands, id))
        return switchOption(control, c->field, c->toggle);
    if (const auto* c = rowOf(MainCommands::kTargetCommands, id))
        return setTarget(control, c->flag, c->code);
    switch (id) {
    case 700:
        hideWindow();
        break;
    case 702:
        ShowEditorView();
        break;
    case 703:
        ShowCaptureView();
        break;
    case 704:
        LastCapture->PrintLastCapture();
        break;
    case 705:
        LastCapture->SaveLastCaptureAs();
        break;
    case 1001:
        // Has to be set before Unload: without an exit request the close handling hides the window
        // instead of ending the program.
        main_.ExitRequested = true;
        Hide();
        // An exit taken back at the save prompt leaves the window hidden, as
        // in the tray; without a tray icon nothing would bring it back.
        if (!Unload() && !trayShowsIcon())
            Show();
        break;
    case 1008:
        ModHelp::ShowHelpFile(hWnd());
        break;
    case 1014:
        Hotkey.Show();
        break;
    case 1015:
        Delete_Makro();
        break;
    case 1028:
        LastCapture->ShowLastCaptureInViewer();
        break;
    case 1065:
        ActivateCapture(0);
        break;
    case 1066:
        LastCapture->LastCaptureToEditor();
        break;
    case 6010:
        Draw->Undo();
        break;
    case 6011:
        Draw->Redo();
        break;
    case 7008:
        LastCapture->MailLastCapture();
        break;
    default:
        break;
    }
}

// Leaves the control as it is when the id is in none of the three tables. A source is checked when
// it equals the current one, an option at exactly 1, a target at any value other than 0.
// CurrentMakro must be set before this runs.
void FrmCapsilo::UpdateMainCommandState(RibbonControl& control)
{
    const clsMakro& makro = *makros_.CurrentMakro;
    const int32_t id = control.Id();
    if (const auto* c = rowOf(MainCommands::kSourceCommands, id))
        control.Checked(makro.Quelle == c->quelle);
    else if (const auto* c = rowOf(MainCommands::kOptionCommands, id))
        control.Checked(makro.*c->field == 1);
    else if (const auto* c = rowOf(MainCommands::kTargetCommands, id))
        control.Checked(makro.*c->flag != 0);
}

void FrmCapsilo::MainRibbonResize()
{
    platform::forms::Control* client = controlNamed("PicClient");
    if (!Ribbon || !client)
        return;
    // The zeros matter when the query fails before it writes anything: the size is then 0 by 0 and
    // not some undefined value.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    platform::core::resumeNext([&] { Ribbon->GetClientRect(left, top, right, bottom); });
    // Worked out in 64 bits because the difference of two int32_t values can overflow. A right
    // edge of 2147483647 with a left edge of -1 gives 2147483648, which the check below turns
    // away.
    const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
    constexpr int64_t kLongest = std::numeric_limits<int32_t>::max();
    if (width < -kLongest - 1 || width > kLongest || height < -kLongest - 1 || height > kLongest)
        return;
    platform::core::resumeNext([&] { client->Move(left, top, double(width), double(height)); });
}

void FrmCapsilo::XStatusBar_SwitchPaneClick(platform::ribbon::StatusBarPane&, int32_t Switch)
{
    if (Switch == kHideSwitch)
        hideWindow();
}

int32_t FrmCapsilo::Max(const int32_t& a, const int32_t& b) const
{
    return a > b ? a : b;
}

int32_t FrmCapsilo::Min(const int32_t& a, const int32_t& b) const
{
    return a < b ? a : b;
}

// Without a tray icon a hidden window could not be called back by the user, so it is minimized
// instead.
void FrmCapsilo::hideWindow()
{
    if (trayShowsIcon())
        Hide();
    else
        WindowState(platform::forms::vbMinimized);
}

void FrmCapsilo::setSource(RibbonControl& control, int16_t quelle)
{
    control.Checked(makros_.CurrentMakro->Quelle == quelle);
    SetMakro(SelectedMakroIndex, quelle, true, "");
}

void FrmCapsilo::switchOption(RibbonControl& control, int16_t clsMakro::*field, std::string_view toggle)
{
    clsMakro& makro = *makros_.CurrentMakro;
    // Anything but 1 counts as off, so 0 becomes 1, 1 becomes 0, and a stray value such as -1
    // becomes 1.
    const bool on = makro.*field != 1;
    makro.*field = on ? 1 : 0;
    if (platform::forms::Control* button = controlNamed(toggle))
        button->letProperty("Value", platform::core::Variant(on));
    // An option is saved at once, which is why the changed mark can be cleared right after.
    // setTarget takes the other way: it marks the entry as changed and does not save it here.
    ModMakros::SaveMakro(makros_, makro.Index);
    makro.IsChanged = false;
    if (platform::forms::Control* pressed = controlNamed("MButton", SelectedMakroIndex))
        pressed->letProperty("Picture4", platform::ole::pictureVariant(nullptr));
    control.Checked(on);
}

void FrmCapsilo::setTarget(RibbonControl& control, int16_t clsMakro::*flag, int16_t code)
{
    clsMakro& makro = *makros_.CurrentMakro;
    control.Checked(makro.*flag != 0);
    platform::forms::Control* pressed = controlNamed("MButton", SelectedMakroIndex);
    if (pressed)
        pressed->letProperty("Picture1", platform::ole::pictureVariant(pictureOf("IZiel", code)));
    if (platform::forms::Control* output = controlNamed("BOutput"))
        output->letProperty("PictureNormal", platform::ole::pictureVariant(pictureOf("IZiel3232", code)));
    if (pressed)
        pressed->letProperty("Ziel", platform::core::Variant(code));
    // Has to run before the new flag is set, or the chosen target would be cleared together with
    // the earlier ones.
    ModMakros::ClearMakroTargets(makros_);
    makro.*flag = 1;
    SetMakroChanged(true);
}

platform::forms::Control* FrmCapsilo::controlNamed(std::string_view name, int16_t index) const
{
    // No control is looked up before the form is loaded; the callers take null as a sign to skip
    // their update.
    if (!Loaded())
        return nullptr;
    return Controls().find(name, index);
}

platform::ole::Picture FrmCapsilo::pictureOf(std::string_view array, int16_t index) const
{
    // A picture form that is not loaded, an index without an item and an error while reading the
    // picture all end in an empty picture. setTarget therefore goes on and stores the target even
    // if there is no image to show for it.
    platform::forms::Control* item = pictures_.Loaded() ? pictures_.Controls().find(array, index) : nullptr;
    if (!item)
        return nullptr;
    return platform::core::onRunTimeError(
        [&] { return platform::ole::pictureOf(item->getProperty("Picture")); },
        [](const platform::core::VbError&) { return platform::ole::Picture(); });
}

void FrmCapsilo::popUp(platform::ribbon::CommandBar* bar)
{
    if (bar)
        bar->ShowPopup();
}
