#include "app/mainwindow/FrmCapsilo.h"

#include "app/controls/button/Button.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModShortPath.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/MsgBox.h"

namespace {

constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int32_t kSaveChangesQuestion = 524;
constexpr int32_t kDescriptionLine = 60;
constexpr int32_t kProfileLine = 61;
constexpr int32_t kOutputLine = 62;
constexpr int32_t kHotKeyLine = 63;
constexpr int16_t kSummaryFolder = 40;

// The tooltip's outputs, in the order it lists them.
struct OutputText {
    int16_t clsMakro::*flag;
    const char* text;
};
constexpr OutputText kOutputs[] = {
    { &clsMakro::ToEditor, "Editor," },
    { &clsMakro::ToAnwendung, "Anwendung" },
    { &clsMakro::ToClipboard, "Zwischenablage" },
    { &clsMakro::ToEmail, "E-Mail" },
    { &clsMakro::ToExcel, "Excel" },
    { &clsMakro::ToFile, nullptr },
    { &clsMakro::ToFTP, "FTP-Server" },
    { &clsMakro::ToMindmanager, "Mind Manager" },
    { &clsMakro::ToPDF, "PDF Datei" },
    { &clsMakro::ToPowerpoint, "Power Point" },
    { &clsMakro::ToPrinter, "Drucker" },
    { &clsMakro::ToWord, "Word" },
};

} // namespace

void FrmCapsilo::MButton_MouseDown(int16_t Index, int16_t Button, int16_t, float, float)
{
    ::Button& pressed = MButton(Index);
    // No other profile while a capture waits on its countdown or repeats;
    // the current profile's button stays pressed.
    if (tmrAutoCap->Enabled() || CounterVisible) {
        pressed.Let(&ButtonProps::Value, Index == SelectedMakroIndex);
        return;
    }
    clsMakro& current = *makros_.CurrentMakro;
    if (Button == kLeftButton) {
        long line = 0;
        try {
            line = 10;
            if (current.IsChanged) {
                const int answer = platform::ui::MsgBox(
                    ModLanguage::GetLangString(kSaveChangesQuestion, state_.LanguageFile),
                    platform::ui::vbYesNo);
                if (answer == platform::ui::vbYes)
                    ModMakros::SaveMakro(makros_, current.Index);
                for (int16_t i = 1; i <= MButton.UBound(); ++i)
                    MButton(i).Let(&ButtonProps::Picture4, platform::ole::Picture());
                current.IsChanged = false;
            }
            line = 20;
            SelectedMakroIndex = Index;
            ModMakros::SelectMakro(makros_, pressed.Props().MakroIndex);
            line = 30;
            SetMakro(Index, pressed.Props().Quelle, false, "");
            line = 40;
            bEffekt->Let(&ButtonProps::Value, current.EffectInUse == 1);
            TFileName1->Text(current.Filename);
            PicColor->BackColor(current.CapBackColor);
        } catch (const platform::core::VbError& e) {
            // A profile that cannot be shown is reported; it is current as
            // far as SetMakro came.
            platform::core::Err().set(e);
            platform::core::Err().Source += ModErrorChain::SourceBlock("MButton_MouseDown", line);
            ModErrorReport::ShowErrorReport(errorWindow_);
        }
    }
    showOutputFolder();
    if (Button == kRightButton && pressed.Props().Value && ShowCaptureMenu)
        ShowCaptureMenu();
}

void FrmCapsilo::MButton_MouseIn(int16_t Index)
{
    const auto language = [this](int32_t id) { return ModLanguage::GetLangString(id, state_.LanguageFile); };
    const ::Button& button = MButton(Index);
    MainToolTip.GradientColorStart = 0xE0E0E0;
    MainToolTip.GradientColorEnd = 0xC0C0C0;
    MainToolTip.BackStyle = 4;
    MainToolTip.Picture = TTBack->Picture();
    MainToolTip.Shadow = true;
    MainToolTip.DelayTime = 100;
    MainToolTip.ToolTipStyle = 1;
    MainToolTip.IconSize = 48;
    const ButtonProps& p = button.Props();
    const std::string text = language(kDescriptionLine) + p.Description + "\n" + language(kProfileLine)
        + ProfileNameByIndex(p.MakroIndex) + "\n" + language(kOutputLine) + OutputSummary(Index) + "\n"
        + language(kHotKeyLine) + p.HotKey + "\n";
    const int32_t icon = p.Picture ? static_cast<int32_t>(p.Picture->Handle()) : 0;
    MainToolTip.ShowToolTip(button.hWnd(), p.Caption, text, icon, 100);
}

std::string FrmCapsilo::ProfileNameByIndex(const std::string& MakroIndex) const
{
    std::string name;
    for (const auto& makro : makros_.MakroCollection)
        if (makro->Index == MakroIndex)
            name = makro->MakroName;
    return name;
}

std::string FrmCapsilo::OutputSummary(int16_t Index) const
{
    std::string summary;
    platform::core::resumeNext([&] {
        const clsMakro& makro = *makros_.MakroCollection.Item(Index);
        for (const OutputText& output : kOutputs) {
            if (makro.*output.flag != 1)
                continue;
            summary += output.text
                ? std::string(output.text)
                : "Datei [" + ModShortPath::ShortenPath(makro.Folder, kSummaryFolder, false, 2) + "]";
        }
    });
    return summary;
}

void FrmCapsilo::LGroup_MouseUp(int16_t, int16_t Button, int16_t, float, float)
{
    if (Button == kLeftButton && ShowGroups)
        ShowGroups();
}

void FrmCapsilo::LAusgabe_Click()
{
    const std::string& folder
        = settings_.UseGlobalFolder ? settings_.GlobalFolder : makros_.CurrentMakro->Folder;
    platform::core::resumeNext([&] { platform::shell::ShellExecute("explore", folder); });
}
