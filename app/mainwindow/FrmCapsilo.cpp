#include "app/mainwindow/FrmCapsilo.h"

#include "app/capture/CaptureState.h"
#include "app/capture/ModHotKey.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModShellFolders.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmPics.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/Convert.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

using namespace platform::forms;

namespace {
constexpr int32_t kPicturesFolder = 39;
} // namespace

FrmCapsilo::FrmCapsilo(FoundationState& state, MakroState& makros, GlobalSettings& settings,
    FrmError& errorWindow, FrmPics& pictures, CaptureState& capture)
    : Form("FrmCapsilo")
    , Counter(*this, *makros.CurrentMakro, state)
    , state_(state)
    , makros_(makros)
    , settings_(settings)
    , errorWindow_(errorWindow)
    , pictures_(pictures)
    , capture_(capture)
{
    Caption(platform::core::programTitle());
    Icon(platform::core::programFolder() + "/res/cx3p.png");
    StartUpPosition(vbStartUpScreen);
    Width(640 * 15.0);
    Height(480 * 15.0);
}

platform::ole::Picture FrmCapsilo::CapturedPicture() const
{
    return CapturedPic ? CapturedPic->Picture() : nullptr;
}

void FrmCapsilo::createControls()
{
    tmpPicBox = &add<PictureBox>("tmpPicBox");
    tmpPicBox->Visible(false);
    tmrCapture = &add<Timer>("tmrCapture");
    tmrCapture->Enabled(false);
    tmrCapture->TimerEvent = [this] { tmrCapture_Timer(); };
    tmrHandle = &add<Timer>("tmrHandle");
    tmrHandle->Interval(kHandleInterval);
    tmrHandle->TimerEvent = [this] { tmrHandle_Timer(); };
}

void FrmCapsilo::Form_Load()
{
    long line = 0;
    try {
        line = 10;
        clsRegistry registry;
        const auto language = registry.ReadSetting(platform::registry::HKEY_CURRENT_USER,
            RegistryLayout::SettingsKey, RegistryLayout::Settings::Language);
        // The files are named in lower case, and file names here tell case.
        state_.LanguageFile
            = language ? platform::core::CStr(language->Setting()) : std::string("german.dll");
        line = 70;
        CapturedPic = &static_cast<PictureBox&>(Controls().Add("VB.PictureBox", "CapturedPic"));
        CapturedPic->BorderStyle(0);
        CapturedPic->ScaleMode(vbTwips);
        CapturedPic->Appearance(0);
        CapturedPic->AutoSize(true);
        line = 110;
        pictures_.Load();
        line = 140;
        *makros_.CurrentMakro = clsMakro();
        line = 150;
        ModGlobalSettings::CreateDataFolder(settings_);
        line = 370;
        std::string pictures = ModSpecialFolder::GetSpecialFolder(kPicturesFolder);
        if (!pictures.ends_with('/'))
            pictures += '/';
        state_.PicturesFolder = pictures;
        line = 430;
        ModMakros::Read_Makros(makros_);
        line = 460;
        ModSkin::ApplySkin(state_.Skin, state_.SkinStyle);
        line = 470;
        ModSkin::ApplyColorScheme(state_.Skin, state_.SkinStyle, *this);
        line = 590;
        ModGlobalSettings::ReadSettings(
            settings_, platform::core::shortDate(platform::core::DateTime::now()), state_.LanguageFile);
        line = 600;
        ModHotKey::connect(*this, makros_, settings_);
        ActivateHotkeys();
    } catch (const platform::core::VbError& e) {
        platform::core::Err().set(e);
        platform::core::Err().Source += ModErrorChain::SourceBlock("CX Load", line);
        ModErrorReport::ShowErrorReport(errorWindow_);
    }
}

void FrmCapsilo::Form_Unload(int16_t&)
{
    ModHotKey::RemoveAllHotkeys(ModHotKey::HotkeyWindow());
    const auto all = Forms().snapshot();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (*it != this && (*it)->Loaded())
            (*it)->Unload();
}
