#include "app/foundation/FrmSplash.h"

#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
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
    Width(kWidth * 15.0);
    Height(kHeight * 15.0);
}

void FrmSplash::createControls()
{
    const std::string res = platform::core::programFolder() + "/res/";
    PicLS = &add<PictureBox>("PicLS");
    PicLS->BorderStyle(0);
    PicLS->ScaleMode(vbPixels);
    PicLS->Move(0, 0, kWidth, kHeight);
    resumeNext([&] { PicLS->Picture(LoadPicture(res + "Splash.png")); });
    ILogo = &add<Image>("ILogo", PicLS);
    ILogo->Move(24, 24);
    resumeNext([&] { ILogo->Picture(LoadPicture(res + "Logo.png")); });
    LVersion = &add<Label>("LVersion", PicLS);
    LVersion->Move(24, 196, 200, 16);
    LVersion->Caption("Version:3.0.0");
    LVersion->BackStyle(vbTransparent);
    LVersion->ForeColor(0xFFFFFF);
    LNotice = &add<Label>("LNotice", PicLS);
    LNotice->Move(24, 214, 372, 16);
    LNotice->Font(std::make_shared<platform::ole::StdFont>("Arial", 8));
    LNotice->BackStyle(vbTransparent);
    LNotice->ForeColor(0xC0C0C0);
    Timer = &add<platform::forms::Timer>("Timer");
    Timer->Interval(kTimerInterval);
    Timer->Enabled(false);
    Timer->TimerEvent = [this] { Timer_Timer(); };
}

void FrmSplash::Form_Load()
{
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
    resumeNext([&] { Timer->Enabled(false); });
    const auto minimized = registry.ReadSetting(platform::registry::HKEY_CURRENT_USER,
        RegistryLayout::SettingsKey, RegistryLayout::Settings::Minimized);
    if (!minimized) {
        resumeNext([&] {
            mainWindow_.Load();
            mainWindow_.Show();
        });
    } else {
        resumeNext([&] { state_.StartMinimized = platform::core::CInt(minimized->Setting()); });
        resumeNext([&] {
            if (state_.StartMinimized == 1) {
                mainWindow_.Hide();
            } else {
                mainWindow_.Load();
                mainWindow_.Show();
            }
        });
    }
    resumeNext([&] { Unload(); });
}
