/*
 * Connects the side panel's toggles and buttons to the current profile and supplies the panel's
 * tooltips. A click on a profile toggle stores its value through storeBoundField and then marks
 * the profile with SetMakroChanged, which also changes the picture on the pressed profile button.
 * Tables pair controls with text numbers, and both the accessible tips and the hover tooltips are
 * made from them. The hover tooltips of toggles and profile buttons share MainToolTip, so its look
 * is set again before each one is shown.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModShortPath.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/ModPanelPictures.h"
#include "app/profiles/MakroState.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"

using platform::core::resumeNext;

namespace {

constexpr int16_t kEditorTarget = 11;
constexpr int16_t kSummaryFolderLength = 40;
constexpr char kLineFeed = '\n';

// A tooltip text: a language text by number, or one of the fixed German ones.
struct TipText {
    // An id of 0 means that the fixed text is used instead.
    int32_t id = 0;
    const char* fixed = "";
};

struct ToggleTip {
    // A pointer to a member, not to a button, so the table can be constant and needs no form until
    // it is used.
    Button* FrmCapsilo::*toggle;
    TipText title;
    TipText text;
};

const ToggleTip kToggleTips[] = {
    { &FrmCapsilo::BShadow, { 77 }, { 78 } },
    { &FrmCapsilo::bEffekt, { 0, "Randeffekte" }, { 0, "Randeffekte aktivieren" } },
    { &FrmCapsilo::BMouseCap, { 75 }, { 76 } },
    { &FrmCapsilo::bWatermark, { 354 }, { 355 } },
    { &FrmCapsilo::BEditor, { 260 }, { 260 } },
    { &FrmCapsilo::bDelay, { 417 }, { 417 } },
};

// The title row's buttons show their tooltips themselves; a second text
// number is a second line.
struct CommandTip {
    rxbutton* FrmCapsilo::*button;
    int32_t title;
    int32_t text;
    int32_t secondLine = 0;
};

constexpr int32_t kShutterName = 655;
constexpr int32_t kOutputSettingsName = 656;

const CommandTip kCommandTips[] = {
    { &FrmCapsilo::btnNewMakro, 64, 65 },
    { &FrmCapsilo::BMakroDelete, 66, 67 },
    { &FrmCapsilo::BSaveMakro, 68, 69 },
    { &FrmCapsilo::BÜbersicht, 70, 71, 72 },
    { &FrmCapsilo::BPreview, 73, 74 },
};

// What the profile tooltip's output line names for each flag, in its order.
struct OutputName {
    // The flags are compared with 1. A null text marks the entry that OutputSummary writes itself,
    // with the profile's folder.
    int16_t clsMakro::*flag;
    const char* text;
};

const OutputName kOutputNames[] = {
    { &clsMakro::ToEditor, "Editor," },
    { &clsMakro::ToAnwendung, "Anwendung" },
    { &clsMakro::ToClipboard, "Zwischenablage" },
    { &clsMakro::ToEmail, "E-Mail" },
    { &clsMakro::ToExcel, "Excel" },
    { &clsMakro::ToFile, nullptr }, // with its folder
    { &clsMakro::ToFTP, "FTP-Server" },
    { &clsMakro::ToMindmanager, "Mind Manager" },
    { &clsMakro::ToPDF, "PDF Datei" },
    { &clsMakro::ToPowerpoint, "Power Point" },
    { &clsMakro::ToPrinter, "Drucker" },
    { &clsMakro::ToWord, "Word" },
};

// The grey look that the panel's hover tooltips share.
void styleTip(clsToolTip& tip, int32_t backStyle, int32_t iconSize)
{
    tip.GradientColorStart = 0xE0E0E0;
    tip.GradientColorEnd = 0xC0C0C0;
    tip.BackStyle = backStyle;
    tip.Shadow = true;
    tip.DelayTime = 100;
    tip.ToolTipStyle = 1;
    tip.IconSize = iconSize;
}

// The tooltip draws icons; a picture's bitmap becomes one, its alpha kept.
platform::gdi::HICON iconOf(const platform::ole::Picture& picture)
{
    // Returns 0 for a missing picture. Otherwise a new icon is created, which belongs to the
    // caller and has to be destroyed in the end.
    if (!platform::ole::hasPicture(picture))
        return 0;
    platform::gdi::ICONINFO info;
    info.hbmMask = info.hbmColor = picture->Handle();
    return platform::gdi::CreateIconIndirect(&info);
}

int16_t flagOf(const Button& toggle)
{
    return toggle.Props().Value ? 1 : 0;
}

} // namespace

std::string FrmCapsilo::langText(int32_t id) const
{
    return ModLanguage::GetLangString(id, state_.LanguageFile);
}

Button* FrmCapsilo::pressedProfileButton() const
{
    // The count includes template element 0, so with a count of 4 the profile buttons are 1 to 3.
    // An index with no button gives null and is passed over.
    const int32_t n = MButton.Count();
    for (int16_t i = 1; i <= n - 1; ++i)
        if (auto* button = dynamic_cast<Button*>(Controls().find("MButton", i));
            button && button->Props().Value)
            return button;
    return nullptr;
}

void FrmCapsilo::SetMakroChanged(bool Changed)
{
    // Only a save clears the mark.
    if (!Changed)
        return;
    // With no profile button pressed, neither the picture nor IsChanged is touched.
    if (Button* selected = pressedProfileButton()) {
        selected->Let(&ButtonProps::Picture4, ModPanelPictures::PictureOf(pictures_.IChanged));
        makros_.CurrentMakro->IsChanged = true;
    }
}

clsMakro& FrmCapsilo::CurrentProfile()
{
    // Requires a current profile. The table's bindings call this to find the object they read and
    // write.
    return *makros_.CurrentMakro;
}

void FrmCapsilo::storeToggle(std::string_view toggle)
{
    // Stores first, so the profile already holds the new value when it is marked. Unlike
    // bDelay_Click, this does not look at fillingPanel_ and marks the profile on every call.
    storeBoundField(toggle);
    SetMakroChanged(true);
}

void FrmCapsilo::BEditor_Click()
{
    storeBoundField("BEditor");
    // Element 0 is the template that new profile buttons copy.
    auto* selected = SelectedMakroIndex >= 1
        ? dynamic_cast<Button*>(Controls().find("MButton", SelectedMakroIndex))
        : nullptr;
    // The button's second picture shows that the profile goes to the editor; switching the toggle
    // off removes it.
    if (selected)
        selected->Let(&ButtonProps::Picture2,
            BEditor->Props().Value ? ModPanelPictures::PictureOf(pictures_.IZiel, kEditorTarget) : nullptr);
    SetMakroChanged(true);
}

void FrmCapsilo::bDelay_Click()
{
    storeBoundField("bDelay");
    if (!fillingPanel_)
        SetMakroChanged(true);
}

void FrmCapsilo::bWatermark_Click()
{
    // The watermark is a setting of the program, not of a profile. It goes to the state and the
    // user's registry as 1 or 0, the current profile is not marked, and its table row has no field
    // binding.
    State.AddWatermark = bWatermark->Props().Value;
    clsRegistry().WriteSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey,
        RegistryLayout::Settings::AddWatermark, flagOf(*bWatermark));
}

// Gives the controls their accessible names and descriptions in the current language. The texts
// are copied at the time of the call, so a change of language needs another call.
void FrmCapsilo::ApplyPanelTips()
{
    const auto tipText = [this](const TipText& t) { return t.id ? langText(t.id) : std::string(t.fixed); };
    for (const ToggleTip& tip : kToggleTips)
        (this->*tip.toggle)->accessibleTip(tipText(tip.title), tipText(tip.text));
    for (const CommandTip& tip : kCommandTips)
        (this->*tip.button)->accessibleTip(langText(tip.title), langText(tip.text));
    btnSettings_Output->accessibleTip(langText(kOutputSettingsName), {});
    // The picture of the shutter is a button.
    if (PicCapture) {
        PicCapture->accessibleRole(platform::forms::AccessibleRole::PushButton);
        PicCapture->accessibleTip(langText(kShutterName), {});
    }
}

void FrmCapsilo::bindSidePanel()
{
    // The profile buttons are the items of a list, the pressed one selected.
    PMakros->accessibleRole(platform::forms::AccessibleRole::List);
    BShadow->MouseDown = [this](int16_t&, int16_t&, float&, float&) { storeToggle("BShadow"); };
    bEffekt->Click = [this] { storeToggle("bEffekt"); };
    BMouseCap->Click = [this] { storeToggle("BMouseCap"); };
    bWatermark->Click = [this] { bWatermark_Click(); };
    BEditor->Click = [this] { BEditor_Click(); };
    bDelay->Click = [this] { bDelay_Click(); };
    const auto tipText = [this](const TipText& t) { return t.id ? langText(t.id) : std::string(t.fixed); };
    for (const ToggleTip& tip : kToggleTips) {
        Button& toggle = *(this->*tip.toggle);
        // tip and tipText are copied into the handler because the loop's variables are gone when
        // it runs. toggle refers to the control itself, not to a loop variable. The text is looked
        // up on entry and so follows the current language file.
        toggle.MouseIn = [this, &toggle, tip, tipText] {
            styleTip(MainToolTip, 3, 16);
            MainToolTip.ShowToolTip(toggle.hWnd(), tipText(tip.title), tipText(tip.text), 2, 100);
        };
    }
    for (const CommandTip& tip : kCommandTips) {
        rxbutton& button = *(this->*tip.button);
        button.MouseEnter = [this, &button, tip] {
            resumeNext([&] { button.Let(&rxbuttonModel::TooltipTitle, langText(tip.title)); });
            // Title and text are set separately, so an error with the title still lets the text
            // through.
            resumeNext([&] {
                std::string text = langText(tip.text);
                // Only BÜbersicht has one: its tooltip shows text 71 and, on the next line, text
                // 72.
                if (tip.secondLine)
                    text += kLineFeed + langText(tip.secondLine);
                button.Let(&rxbuttonModel::ToolTip, text);
            });
        };
    }
    bindSidePanelCommands();
    bindSidePanelFields();
    bindSidePanelSwatch();
}

void FrmCapsilo::MButton_MouseIn(int16_t Index)
{
    Button& button = MButton(Index);
    const ButtonProps& props = button.Props();
    styleTip(MainToolTip, 4, 48);
    MainToolTip.Picture = TTBack->Picture();
    // Four lines: description, profile name, outputs and hotkey, each led by its language text.
    // The name is found by the profile's own index, but the outputs by the button's position, so
    // buttons and collection must be in the same order.
    const std::string text = langText(60) + props.Description + kLineFeed + langText(61)
        + ProfileNameByIndex(props.MakroIndex) + kLineFeed + langText(62) + OutputSummary(Index) + kLineFeed
        + langText(63) + props.HotKey + kLineFeed;
    // The icon is held in a member because the tooltip still needs it after this method returns.
    // The next profile tooltip replaces it.
    profileTipIcon_.reset(iconOf(props.Picture));
    MainToolTip.ShowToolTip(
        button.hWnd(), props.Caption, text, static_cast<int32_t>(profileTipIcon_.get()), 100);
}

std::string FrmCapsilo::ProfileNameByIndex(const std::string& MakroIndex) const
{
    std::string name;
    const auto& profiles = makros_.MakroCollection;
    // The collection counts from 1. The search does not stop at a match, so the last profile with
    // this index gives the name, and with no match the name is empty.
    for (long i = 1; i <= profiles.Count(); ++i)
        if (profiles.Item(i)->Index == MakroIndex)
            name = profiles.Item(i)->MakroName;
    return name;
}

std::string FrmCapsilo::OutputSummary(long Index) const
{
    const auto& profiles = makros_.MakroCollection;
    // Index 0, the template button, and positions past the end give an empty text.
    if (Index < 1 || Index > profiles.Count())
        return "";
    const clsMakro& profile = *profiles.Item(Index);
    std::string summary;
    for (const OutputName& output : kOutputNames) {
        if (profile.*output.flag != 1)
            continue;
        // The parts are joined as they stand, in the table's order. A profile with ToEditor and
        // ToFile set and the short folder C:\Pics gives "Editor,Datei [C:\Pics]".
        summary += output.text
            ? output.text
            : "Datei [" + ModShortPath::ShortenPath(profile.Folder, kSummaryFolderLength, false, 2) + "]";
    }
    return summary;
}
