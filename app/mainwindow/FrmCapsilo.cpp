/*
 * Builds the main window, brings it to its working state and closes the other windows with it.
 * createControls makes the controls and timers and ties their events to handlers; Form_Load then
 * reads language, profiles and settings, paints the ribbon and colours, chooses the start profile
 * and restores the window's place. The load steps build on each other through state_, settings_
 * and the current profile, so their order matters. Form_Unload cuts the event links first and then
 * unloads whatever else is loaded.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/canvas/MorvDraw.h"
#include "app/capture/CaptureState.h"
#include "app/capture/ModHotKey.h"
#include "app/capture/ModMonitore.h"
#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/Edition.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModShellFolders.h"
#include "app/foundation/ModShortPath.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/ModGlobalSettings.h"
#include "app/mainwindow/ModMainColors.h"
#include "app/mainwindow/ModMainStart.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "app/profiles/run/ModCaptureRequest.h"
#include "platform/core/Convert.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Timer.h"
#include "platform/registry/Batch.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/GlobalSettings.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/ui/MsgBox.h"

#include <filesystem>
#include <system_error>

using namespace platform::forms;

namespace {

constexpr int32_t kPicturesFolder = 39;
// In twips: at 15 twips a pixel the design size is 816 by 640 pixels.
constexpr double kDesignWidth = 12240;
constexpr double kDesignHeight = 9600;
constexpr int32_t kUndoSteps = 40;
constexpr int16_t kShortFolder = 55;
constexpr int16_t kScreenVideo = 12;
// tmrCapture's interval until a profile is shown.
constexpr int32_t kFirstCaptureDelay = 5000;

// A stored number of the Settings key; nothing when the value is missing or
// is no number.
std::optional<int32_t> storedNumber(clsRegistry& registry, std::string_view name)
{
    const auto setting
        = registry.ReadSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name);
    // The test for an empty value is needed beside IsNumeric, because Visual Basic counts Empty as
    // numeric and it would pass for a stored 0.
    if (!setting || !platform::core::IsNumeric(setting->Setting()) || setting->Setting().isEmpty())
        return std::nullopt;
    return platform::core::CLng(setting->Setting());
}

} // namespace

FrmCapsilo::FrmCapsilo(FoundationState& state, MainWindowState& mainState, CaptureRunState& runState,
    FrmError& errorWindow, FrmPics& pictures, CaptureState& capture)
    : Form("FrmCapsilo")
    , CaptureRun(runState)
    , Counter(*this, *mainState.Makros.CurrentMakro, state)
    , Hotkey(state, mainState.Makros, *this)
    , state_(state)
    , main_(mainState)
    , makros_(mainState.Makros)
    , settings_(mainState.Settings)
    , errorWindow_(errorWindow)
    , pictures_(pictures)
    , capture_(capture)
{
    platform::ribbon::CommandBarsGlobalSettings().ResourceFile(
        platform::core::programFolder() + "/CommandBars.ResourceDe.dll");
    Caption(platform::core::programTitle());
    Icon(platform::core::programFolder() + "/res/cx3p.png");
    StartUpPosition(vbStartUpScreen);
    // The client area and the ribbon's bar and status bar above and below it.
    Width(kDesignWidth);
    Height(kDesignHeight);
    DragOut.PopDrag = [this] { popUp(PopDrag); };
    ShownWindows.Add(MainWindows::FrmUpdate, UpdateWindow);
}

// Null until Form_Load has made the box.
platform::ole::Picture FrmCapsilo::CapturedPicture() const
{
    return CapturedPic ? CapturedPic->Picture() : nullptr;
}

// An existing box without a picture also gives null, so its blank surface is not taken for a
// capture.
platform::ole::Picture FrmCapsilo::CapturedImage() const
{
    return CapturedPic && platform::ole::hasPicture(CapturedPic->Picture()) ? CapturedPic->Image() : nullptr;
}

void FrmCapsilo::createControls()
{
    hostControls();
    connectProfilePanel();
    tmpPicBox = &add<PictureBox>("tmpPicBox");
    tmpPicBox->Visible(false);
    tmrCapture = &add<Timer>("tmrCapture");
    // Kept off while it is set up, so no capture can start from a tick before a profile asks for
    // it.
    tmrCapture->Enabled(false);
    tmrCapture->Interval(kFirstCaptureDelay);
    tmrCapture->TimerEvent = [this] { ModCaptureRequest::tmrCapture_Timer(Output.Run); };
    tmrHandle = &add<Timer>("tmrHandle");
    tmrHandle->Interval(kHandleInterval);
    tmrHandle->TimerEvent = [this] { tmrHandle_Timer(); };
    TResize->TimerEvent = [this] { TResize_Timer(); };
    connectDragOut();
    // Each handler copies its view number; a reference to the loop variable would be dead by the
    // time the tab resizes.
    for (int16_t view : { 0, 1 })
        Tab1(view).Resize = [this, view] { Tab1_Resize(view); };
    initialise();
    bindSidePanel();
}

void FrmCapsilo::Form_Load()
{
    // Holds the step reached, for the error report: a failure while the profiles are read leaves
    // 430, and the report's source names \"CX Load\" with that number. Each mark must stand before
    // the work it names.
    long line = 0;
    try {
        line = 10;
        clsRegistry registry;
        const auto language = registry.ReadSetting(platform::registry::HKEY_CURRENT_USER,
            RegistryLayout::SettingsKey, RegistryLayout::Settings::Language);
        // The files are named in lower case, and file names here tell case.
        state_.LanguageFile
            = language ? platform::core::CStr(language->Setting()) : std::string("german.dll");
        line = 50;
        loadCaptureButton();
        line = 60;
        fadeCaptureButton(ModCaptureRequest::kRestingOpacity);
        line = 70;
        // The box starts to exist here, so CapturedPicture and CapturedImage give null up to this
        // step. AutoSize lets it follow the size of each picture put in.
        CapturedPic = &static_cast<PictureBox&>(Controls().Add("VB.PictureBox", "CapturedPic"));
        CapturedPic->BorderStyle(0);
        CapturedPic->ScaleMode(vbTwips);
        CapturedPic->Appearance(0);
        CapturedPic->AutoSize(true);
        line = 110;
        pictures_.Load();
        line = 120;
        Draw->ShowGrid(false);
        line = 130;
        Draw->UndoBufferSize(kUndoSteps);
        // The profile is reset by assignment into the existing object, not by a new one, because
        // the counter and the capture windows were given references to it.
        line = 140;
        *makros_.CurrentMakro = clsMakro();
        line = 150;
        // This comes before the canvas is given DataFolder. DrawControl may return null, and then
        // there is no canvas to tell.
        ModGlobalSettings::CreateDataFolder(settings_);
        if (MorvDraw* canvas = DrawControl()) {
            canvas->DataFolder = settings_.DataFolder;
            canvas->LanguageFile = state_.LanguageFile;
        }
        line = 370;
        std::string pictures = ModSpecialFolder::GetSpecialFolder(kPicturesFolder);
        // The folder is kept with a closing slash: /home/u/Pictures becomes /home/u/Pictures/.
        if (!pictures.ends_with('/'))
            pictures += '/';
        // The first-run profiles write there; a home without the folder
        // would fail every first capture.
        std::error_code missing;
        // The error is taken but not examined, so a folder that cannot be made does not stop the
        // start.
        std::filesystem::create_directories(pictures, missing);
        state_.PicturesFolder = pictures;
        line = 410;
        // Read before the profiles and held until selectStartProfile, so nothing the steps between
        // may store can change which profile is restored.
        const std::optional<int32_t> storedIndex = storedNumber(registry, RegistryLayout::Settings::Index);
        line = 430;
        // The profile buttons paint once, set up, arranged and coloured.
        struct ButtonPaintHold {
            MainProfilePanel& panel;
            // Releases the paints when a step below throws, too. On the normal path the release
            // after SetColors comes first and this one follows at the end of the block, so
            // releaseButtonPaints must stand a second call.
            ~ButtonPaintHold() { panel.releaseButtonPaints(); }
        } buttonPaints { profilePanel_ };
        profilePanel_.holdNewButtonPaints();
        {
            // One transaction for the profiles' many reads, not one each: the
            // start with 200 profiles takes half the time.
            platform::registry::Batch reads;
            ModMakros::Read_Makros(makros_);
            reads.commit();
        }
        line = 440;
        MRibbon();
        line = 450;
        Ribbon->Value5(4);
        line = 460;
        ModSkin::ApplySkin(state_.Skin, state_.SkinStyle);
        line = 470;
        // Follows the skin, whose name and style choose the colours, and comes before the release,
        // so the buttons' first paint already shows them.
        SetColors();
        profilePanel_.releaseButtonPaints();
        line = 500;
        TrayIconData = trayRecord();
        // Without a tray now the icon waits for one that starts later.
        trayIconShown_ = Shell_NotifyIcon(NIM_ADD, TrayIconData);
        line = 590;
        // The steps below depend on this: showOutputFolder reads the global folder and the update
        // check its switch.
        ModGlobalSettings::ReadSettings(settings_, platform::core::DateTime::now(), state_.LanguageFile);
        // Button 0 stands for no profile, so a count of 1 means there are none, and 3 buttons mean
        // 2 profiles.
        if (makros_.panel().MButtonCount() <= 1) {
            platform::ui::MsgBox("Es sind keine Makroprofile vorhanden!!", platform::ui::vbOKOnly,
                platform::core::programTitle());
            Windows->Show(MainWindows::FrmMakroNew, this);
        }
        line = 600;
        pressFirstProfileButton();
        line = 650;
        showOutputFolder();
        line = 730;
        selectStartProfile(storedIndex);
        line = 810;
        ApplyPanelCaptions();
        line = 820;
        restorePlacement();
        line = 1600;
        // The hotkeys are connected to the window, profiles and settings before they are
        // activated.
        ModHotKey::connect(*this, makros_, settings_);
        ActivateHotkeys();
        ShowHotKeyInPane();
        line = 1620;
        // The resize timer starts only after restorePlacement has set the size.
        TResize->Enabled(true);
        line = 1670;
        if (settings_.CheckForUpdates)
            Updates.StartUpdateCheck(settings_.DataFolder, EditionName);
        // The process's working set is the system's business here.
        line = 1710;
        // Only the view is chosen here; the command line itself is carried out by
        // CapsiloProgram::run after the start.
        if (!CommandLine.empty())
            showView(1);
    } catch (const platform::core::VbError& e) {
        // The error is set first, because setting it afterwards would overwrite the source with
        // the step number added next.
        platform::core::Err().set(e);
        platform::core::Err().Source += ModErrorChain::SourceBlock("CX Load", line);
        ModErrorReport::ShowErrorReport(errorWindow_);
    }
}

void FrmCapsilo::SetColors()
{
    ModMainColors::SetColors(state_.Skin, state_.SkinStyle, ThemeTargets);
}

void FrmCapsilo::pressFirstProfileButton()
{
    if (MButton.Count() <= 1)
        return;
    Button& first = MButton(1);
    first.letProperty("Value", true);
    // An object variant holding null is Visual Basic's Nothing and clears the picture.
    first.letProperty("Picture4", platform::core::Variant(platform::core::Object { nullptr, "Nothing" }));
    first.Refresh();
}

void FrmCapsilo::showOutputFolder()
{
    const clsMakro& current = *makros_.CurrentMakro;
    std::string caption;
    // The caption stays empty when the profile neither records video nor writes a file. The global
    // folder replaces the profile's own only for ToFile 1, so a video profile with ToFile 0 shows
    // its own folder even when UseGlobalFolder is set.
    if (current.Quelle == kScreenVideo || current.ToFile == 1)
        caption = "[" + ModShortPath::ShortenPath(current.Folder, kShortFolder, false, 2) + "]";
    if (current.ToFile == 1 && settings_.UseGlobalFolder)
        caption = "[" + ModShortPath::ShortenPath(settings_.GlobalFolder, kShortFolder, false, 2) + "]";
    LAusgabe->letProperty("Caption", caption);
}

void FrmCapsilo::selectStartProfile(std::optional<int32_t> storedIndex)
{
    // The count is reduced by one for button 0: with 3 buttons the highest index is 2. A result of
    // 0 leaves the selection as it stands.
    const int16_t index = ModMainStart::StartProfileIndex(storedIndex, makros_.panel().MButtonCount() - 1);
    if (index == 0)
        return;
    SelectedMakroIndex = index;
    // The position in the collection and the profile's own Index are separate numbers; SelectMakro
    // gets the latter. It must run before SetMakro, whose second argument is read from the profile
    // just selected.
    ModMakros::SelectMakro(makros_, makros_.MakroCollection.Item(index)->Index);
    SetMakro(SelectedMakroIndex, makros_.CurrentMakro->Quelle, false, "");
}

void FrmCapsilo::restorePlacement()
{
    clsRegistry registry;
    namespace Names = RegistryLayout::Settings;
    // A value that is missing or not numeric stays empty here, so RestorePlacement can tell it
    // from a stored 0.
    ModMainStart::StoredPlacement stored { storedNumber(registry, Names::CXWindowSizeX),
        storedNumber(registry, Names::CXWindowSizeY), storedNumber(registry, Names::CXWindowPosX),
        storedNumber(registry, Names::CXWindowPosY) };
    ModMainStart::Desktop desktop;
    desktop.TwipsPerPixelX = Screen().TwipsPerPixelX();
    desktop.TwipsPerPixelY = Screen().TwipsPerPixelY();
    // The screen's size is in twips and the monitor rectangles in pixels, so it is divided: 28800
    // twips at 15 a pixel are 1920. This stands as the primary monitor unless the list below marks
    // one.
    desktop.Primary = { 0, 0, static_cast<int32_t>(Screen().Width() / desktop.TwipsPerPixelX),
        static_cast<int32_t>(Screen().Height() / desktop.TwipsPerPixelY) };
    std::vector<MonitorRecord> monitors;
    ModMonitore::GetMonitors(monitors);
    for (const MonitorRecord& m : monitors) {
        desktop.Monitors.push_back(m.rcMonitor);
        if (m.info.dwFlags & platform::desktop::MONITORINFOF_PRIMARY)
            desktop.Primary = m.rcMonitor;
    }
    const ModMainStart::Placement p = ModMainStart::RestorePlacement(stored, Width(), Height(), desktop);
    Width(p.Width);
    Height(p.Height);
    Left(p.Left);
    Top(p.Top);
}

void FrmCapsilo::Form_Unload(int16_t&)
{
    // Cut first, so that unloading the other windows cannot call back into this one through these
    // events.
    picCaptureEvents_.disconnect();
    dragPanelEvents_.disconnect();
    // A snapshot is walked because unloading changes the list of forms. It goes from the last to
    // the first and asks Loaded again for each, since one window's unload may already have taken
    // another with it.
    const auto all = Forms().snapshot();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (*it != this && (*it)->Loaded())
            (*it)->Unload();
}
