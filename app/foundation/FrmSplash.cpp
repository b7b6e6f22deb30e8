/*
 * Shows the artwork with version and notice for one timer interval and then hands over to the main
 * window. The timer is built switched off, Form_Load starts it, and its single tick reads the
 * Minimized setting, shows or hides the main window and unloads the splash. Showing the main
 * window and unloading are guarded separately, so a failure in the first still lets the splash
 * close.
 */
#include "app/foundation/FrmSplash.h"

#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/EnvironmentWait.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

using namespace platform::forms;
using platform::core::resumeNext;

namespace {
// The splash artwork is this size.
constexpr int kWidth = 420;
constexpr int kHeight = 240;
} // namespace

FrmSplash::FrmSplash(FoundationState& state, platform::forms::Form& mainWindow)
    : Form("FrmSplash")
    , state_(state)
    , mainWindow_(mainWindow)
{
    Caption("Capsilo 3");
    BorderStyle(vbBSNone);
    StartUpPosition(vbStartUpScreen);
    ScaleMode(vbPixels);
    // 420 by 240 at 15 to the pixel gives 6300 by 3600; PicLS gets the same size and so covers the
    // window.
    Width(kWidth * 15.0);
    Height(kHeight * 15.0);
}

void FrmSplash::createControls()
{
    static const ControlRow<FrmSplash> controls[] = {
        { "PicLS", field<&FrmSplash::PicLS>, "", 0, 0, kWidth * 15.0, kHeight * 15.0 },
        { "ILogo", field<&FrmSplash::ILogo>, "PicLS", 360, 360 },
        { "LVersion", field<&FrmSplash::LVersion>, "PicLS", 360, 2940, 3000, 240, 0, "Version:3.0.0" },
        { "LNotice", field<&FrmSplash::LNotice>, "PicLS", 360, 3210, 5580, 240 },
        { "Timer", field<&FrmSplash::Timer> },
    };
    makeControls(*this, controls);
    const std::string res = platform::core::programFolder() + "/res/";
    PicLS->BorderStyle(0);
    PicLS->ScaleMode(vbPixels);
    // Guarded one by one: without the splash picture the logo can still appear.
    resumeNext([&] { PicLS->Picture(LoadPicture(res + "Splash.png")); });
    resumeNext([&] { ILogo->Picture(LoadPicture(res + "Logo.png")); });
    LVersion->BackStyle(vbTransparent);
    LVersion->ForeColor(0xFFFFFF);
    LNotice->Font(std::make_shared<platform::ole::StdFont>("Arial", 8));
    LNotice->BackStyle(vbTransparent);
    LNotice->ForeColor(0xC0C0C0);
    Timer->Interval(platform::core::waitFromEnvironment(kDelayVariable, kTimerInterval));
    // Off until Form_Load, so that the delay does not start while the controls are still being
    // made.
    Timer->Enabled(false);
    Timer->TimerEvent = [this] { Timer_Timer(); };
}

void FrmSplash::Form_Load()
{
    // Success replaces the table's "Version:3.0.0" with bare numbers such as "3.1.4"; a failure
    // leaves the table's text standing.
    resumeNext([&] {
        const AppObject& app = App();
        LVersion->Caption(std::to_string(app.Major()) + "." + std::to_string(app.Minor()) + "."
            + std::to_string(app.Revision()));
    });
    resumeNext([&] { LNotice->Caption("© Morvida"); });
    Timer->Enabled(true);
}

void FrmSplash::Timer_Timer()
{
    clsRegistry registry;
    // Stopped before anything else, since loading the main window may outlast the interval and a
    // second tick would repeat the hand-over.
    resumeNext([&] { Timer->Enabled(false); });
    const auto minimized = registry.ReadSetting(platform::registry::HKEY_CURRENT_USER,
        RegistryLayout::SettingsKey, RegistryLayout::Settings::Minimized);
    // Without a stored setting the main window is shown and StartMinimized keeps its value.
    if (!minimized) {
        resumeNext([&] {
            mainWindow_.Load();
            mainWindow_.Show();
        });
    } else {
        // Text that is no number makes CInt raise; StartMinimized then keeps its earlier value,
        // which decides below.
        resumeNext([&] { state_.StartMinimized = platform::core::CInt(minimized->Setting()); });
        resumeNext([&] {
            if (state_.StartMinimized == 1) {
                // Only 1 hides the window; other values, such as 0 or 2, show it.
                mainWindow_.Hide();
            } else {
                mainWindow_.Load();
                mainWindow_.Show();
            }
        });
    }
    resumeNext([&] { Unload(); });
}
