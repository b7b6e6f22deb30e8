/*
 * Builds the main window's command surface from constant tables: ribbon, quick access, system
 * button, status bar, menus, context bars and shortcuts. MRibbon is the guarded entry;
 * buildMainRibbon walks the tables, and its fill helper turns nested Entry rows into buttons and
 * popups. Bars and panes that other code needs are stored in window fields through member
 * pointers, so those fields are usable only after their row has been built. Icons are registered
 * under command ids, the same ids that the controls and shortcuts carry. iconListPicture supplies
 * those that come from the shared image list.
 */
#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModLanguage.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/MainCommands.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/GlobalSettings.h"

#include <array>
#include <span>
#include <string_view>
#include <type_traits>

using namespace platform::ribbon;

namespace {

// "before" + text + "after"; the text number 0 stands for no text.
struct CaptionText {
    int32_t text = 0;
    std::string_view before = {};
    std::string_view after = {};
};

// A control of a bar: a button, or a popup when it has items; a popup's
// command bar is kept in the window's field when one is named.
struct Entry {
    int32_t id = 0;
    CaptionText caption = {};
    bool group = false;
    // A non-empty span makes the entry a popup and is filled recursively. The span owns nothing,
    // so the array behind it must have static storage.
    std::span<const Entry> items = {};
    CommandBar* FrmCapsilo::*bar = nullptr;
    bool hidden = false;
};

// Turns a command table into menu entries at compile time, taking just the id and the text number.
// The result is a copy, so the other Entry fields keep their defaults: no group, no submenu, no
// kept bar.
template <auto& Commands> constexpr auto entriesOf()
{
    std::array<Entry, std::size(Commands)> entries {};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = Entry { Commands[i].id, { Commands[i].text } };
    return entries;
}
// These arrays stand before the menus because kCaptureMenu and kTrayMenu hold spans into them.
// Both menus show the same rows but name different window fields, so each popup keeps its own bar.
constexpr auto kSourceEntries = entriesOf<MainCommands::kSourceCommands>();
constexpr auto kTargetEntries = entriesOf<MainCommands::kTargetCommands>();
constexpr auto kOptionEntries = entriesOf<MainCommands::kOptionCommands>();

constexpr Entry kFileMenu[] = {
    { 700, { 57 }, true },
    { 704, { 603 } },
    { 705, { 604 } },
    { 1001, { 3 }, true },
};
constexpr Entry kViewMenu[] = {
    { 702, { 73 } },
    { 703, { 70 } },
};
// The two popups share id 1012 and differ in the field that receives their bar. A caption is put
// together from its parts: { 5, "&" } gives "&" plus text 5, and { 613, "", "..." } gives text 613
// followed by three dots.
constexpr Entry kCaptureMenu[] = {
    { 1012, { 5, "&" }, true, kSourceEntries, &FrmCapsilo::SourceMenu },
    { 1012, { 6, "&" }, true, kTargetEntries, &FrmCapsilo::TargetMenu },
    { 1011, { 7 } },
    { 1015, { 143 } },
    { 1026, { 33 } },
    { 1025, { 42 } },
    { 1027, { 360 } },
    { 1029, { 613, "", "..." } },
};
constexpr Entry kToolsMenu[] = {
    { 702, { 37 } },
    { 1005, { 38 } },
    { 1006, { 39 } },
};
constexpr Entry kSettingsMenu[] = {
    { 1022, { 41 } },
};
// Its first item has the popup's own caption.
constexpr Entry kHelpMenu[] = {
    { 1008, { 43 } },
    { 1016, { 203 } },
    { 1009, { 44 } },
};
constexpr Entry kTrayMenu[] = {
    { 1065, { 612 } },
    { 1012, { 5, "&" }, false, kSourceEntries, &FrmCapsilo::TraySourceMenu },
    { 1012, { 6, "&" }, true, kTargetEntries, &FrmCapsilo::TrayTargetMenu },
    { 1077, { 631, "&" }, true, kOptionEntries, &FrmCapsilo::TrayOptionMenu },
    { 1011, { 7 } },
    { 1015, { 143 } },
    { 1026, { 33 } },
    { 1025, { 42 } },
    { 1018, { 360 } },
    { 1001, { 3 } },
};
// Two popups share id 3 and two id 0: the window tells them apart by the
// bars it keeps, never by id.
constexpr Entry kMenuBar[] = {
    { 1, { 1 }, false, kFileMenu },
    { 2, { 275 }, false, kViewMenu },
    { 0, { 4 }, false, kCaptureMenu, &FrmCapsilo::CaptureMenu },
    { 3, { 35 }, false, kToolsMenu },
    { 3, { 40 }, false, kSettingsMenu },
    { 5, { 43 }, false, kHelpMenu },
    { 0, { 4 }, false, kTrayMenu, &FrmCapsilo::TrayMenu, true },
};

constexpr Entry kPopDragItems[] = {
    { 1066, { 260 } },
    { 7008, { 366 } },
    { 1027, { 360 } },
    { 1028, { 554 } },
};
constexpr Entry kNewMakroItems[] = {
    { 1013, { 64 } },
};
// The field pointer has no default and is written without a check while the bars are built, so
// every row must name one.
struct ContextBarRow {
    int32_t id;
    std::string_view name;
    std::span<const Entry> items;
    CommandBar* FrmCapsilo::*bar;
};
constexpr ContextBarRow kContextBars[] = {
    { 405, "In Editor einfügen", kPopDragItems, &FrmCapsilo::PopDrag },
    { 403, "KontextNewMakro", kNewMakroItems, &FrmCapsilo::KontextNewMakro },
};

// With just an id, the caption number stays 0: the language file is not asked and the caption is
// empty.
constexpr Entry kQuickAccess[] = { { 6010 }, { 6011 } };
// The icon-only buttons of the bar are known by their tooltips, which name
// them to screen readers too.
struct TipRow {
    int32_t command;
    int16_t text;
};
constexpr TipRow kQuickAccessTips[] = { { 6010, 652 }, { 6011, 653 } };
constexpr int16_t kSystemButtonName = 654;
constexpr Entry kSystemMenu[] = { { 1001, { 144, "&" } } };

struct KeyBindingRow {
    std::string_view keys;
    int32_t command;
};
// Each command here is also the id of a menu item, so a new shortcut needs no command of its own.
// Ctrl+Shift+E, for example, gives 702, which stands in both the view and the tools menu.
constexpr KeyBindingRow kKeyBindings[] = {
    { "Ctrl+Shift+M", 700 },
    { "Ctrl+X", 1001 },
    { "Ctrl+Shift+E", 702 },
    { "Ctrl+Shift+U", 703 },
    { "Ctrl+Shift+B", 1005 },
    { "Ctrl+Shift+D", 1006 },
    { "F1", 1008 },
};

// A pane of the status bar, made by the kind of the window's field.
template <auto Member> StatusBarPane& addPane(FrmCapsilo& form, StatusBar& bar, int32_t id)
{
    using Pane = std::remove_pointer_t<std::remove_reference_t<decltype(form.*Member)>>;
    // The field's type, with reference and pointer stripped, selects the branch. It has to be "if
    // constexpr": the branches not taken would assign a pane of the wrong class to this pointer
    // and fail to compile.
    Pane* pane = nullptr;
    if constexpr (std::is_same_v<Pane, StatusBarSwitchPane>)
        pane = &bar.AddSwitchPane(id);
    else if constexpr (std::is_same_v<Pane, StatusBarProgressPane>)
        pane = &bar.AddProgressPane(id);
    else
        pane = &bar.AddPane(id);
    form.*Member = pane;
    return *pane;
}
struct PaneRow {
    int32_t id;
    // Every addPane instance has this same signature, whatever the type of its field, which lets
    // panes of different classes share one table.
    StatusBarPane& (*add)(FrmCapsilo& form, StatusBar& bar, int32_t id);
    // A text pane: both texts, flag [12] off and this width (pixels).
    bool text = false;
    bool hotKey = false;
    int32_t width = 0;
    // A value other than 0 makes the builder cast the pane to StatusBarSwitchPane without a check,
    // so set it only in a row whose field has that type.
    int32_t switchId = 0;
    int32_t switchText = 0;
};
constexpr PaneRow kPanes[] = {
    { 300, &addPane<&FrmCapsilo::HotKeyPane>, true, true, 280 },
    { 227, &addPane<&FrmCapsilo::StatusSwitchPane>, false, false, 0, 700, 57 },
    { 303, &addPane<&FrmCapsilo::PaneStatus>, true, false, 120 },
    { 302, &addPane<&FrmCapsilo::ProgressBar> },
};

enum class IconSource { PictureFile, IconFile, IconList };
struct IconRow {
    int32_t command;
    IconSource source;
    // Below the program folder.
    std::string_view file = {};
    // Read for IconList rows only. Items count from 1, so the default 0 yields no picture.
    int32_t item = 0;
};
// File paths start with a slash because they are appended directly to the program folder. Commands
// may share a list item: 702 and 1066 both use item 1.
constexpr IconRow kCommandIcons[] = {
    { 1, IconSource::PictureFile, "/res/cx3p.png" },
    { 6010, IconSource::PictureFile, "/res/Undo.png" },
    { 6011, IconSource::PictureFile, "/res/Redo.png" },
    { 702, IconSource::IconList, {}, 1 },
    { 1005, IconSource::IconList, {}, 3 },
    { 1006, IconSource::IconList, {}, 4 },
    { 704, IconSource::IconList, {}, 21 },
    { 1028, IconSource::IconList, {}, 3 },
    { 1066, IconSource::IconList, {}, 1 },
    { 1027, IconSource::IconList, {}, 33 },
    { 1011, IconSource::IconList, {}, 34 },
    { 1025, IconSource::IconList, {}, 35 },
    { 1015, IconSource::IconList, {}, 36 },
    { 1022, IconSource::IconList, {}, 37 },
    { 1026, IconSource::IconList, {}, 38 },
    { 1008, IconSource::IconList, {}, 39 },
    { 1016, IconSource::IconList, {}, 40 },
    { 1001, IconSource::IconList, {}, 41 },
    { 705, IconSource::IconFile, "/res/Save.ico" },
};
// In the program folder itself, not in res.
constexpr IconRow kReadyIcon { 700, IconSource::PictureFile, "/Bereit1616.png" };

// The id under which the first row of kCommandIcons stores its picture; change the two together.
constexpr int32_t kSystemButtonIcon = 1;
constexpr int32_t kStatusValue = 5;

} // namespace

// Only a VbError is caught; other exceptions pass to the caller. A failure halfway leaves the
// parts built so far in place and the later fields unset.
void FrmCapsilo::MRibbon()
{
    try {
        buildMainRibbon();
    } catch (const platform::core::VbError& e) {
        // ShowErrorReport is not given the error, so it must be in Err() first. The source is
        // written after set so that this name is the one that remains.
        platform::core::Err().set(e);
        platform::core::Err().Source = "Modul: FrmCX MRibbon";
        ModErrorReport::ShowErrorReport(errorWindow_);
    }
}

void FrmCapsilo::buildMainRibbon()
{
    const std::string& folder = platform::core::programFolder();
    const auto text = [this](const CaptionText& c) {
        return std::string(c.before) + (c.text ? ModLanguage::GetLangString(c.text, state_.LanguageFile) : "")
            + std::string(c.after);
    };
    // A missing picture leaves the command without an icon.
    const auto loadIcon = [&](const IconRow& icon) {
        IconStore& store = Ribbon->Icons();
        // For an IconList row this is just the folder, and it is not used.
        const std::string file = folder + std::string(icon.file);
        if (icon.source == IconSource::PictureFile)
            store.LoadPictureFile(file, icon.command, 0);
        else if (icon.source == IconSource::IconFile)
            store.LoadIconFile(file, icon.command, 0);
        else if (const platform::gdi::HGDIOBJ handle = iconListPicture(icon.item))
            store.AddPictureHandle(handle, icon.command, 0);
    };
    // A lambda cannot name itself, so it receives itself as self. The explicit void return type is
    // needed: a deduced one would not yet be known at the recursive call.
    const auto fill = [&](RibbonControls& controls, std::span<const Entry> entries, auto& self) -> void {
        for (const Entry& entry : entries) {
            RibbonControl& control = controls.Add(
                entry.items.empty() ? xtpControlButton : xtpControlPopup, entry.id, text(entry.caption));
            if (entry.group)
                control.BeginGroup(true);
            if (entry.hidden)
                control.Visible(false);
            // The bar is stored before its items are added. A hidden popup is built in full too,
            // which is how TrayMenu gets a usable bar without showing in the menu bar.
            if (entry.bar)
                this->*entry.bar = &control.CommandBar();
            if (!entry.items.empty())
                self(control.CommandBar(), entry.items, self);
        }
    };

    MainRibbonBar = &Ribbon->AddRibbonBar("Ribbon");
    for (const IconRow& icon : kCommandIcons)
        loadIcon(icon);
    SystemButton& system = MainRibbonBar->AddSystemButton();
    system.IconId(kSystemButtonIcon);
    system.Caption(text({ kSystemButtonName }));
    // Before the load's first skin there is no skin file to hand over; the
    // skin then given repaints these bars.
    if (!state_.Skin.SkinFile.empty())
        CommandBarsGlobalSettings().SkinFile(folder + state_.Skin.SkinFile);
    Ribbon->Look().Refresh();
    Ribbon->RecalcLayout();
    MainRibbonBar->Call107();
    MainRibbonBar->Flag115(false);
    MainRibbonBar->Flag124(false);
    MainRibbonBar->Flag117(false);
    MainRibbonBar->Control120().Visible(false);
    // The quick access buttons must exist before the tooltips are set, since Find looks them up by
    // command; a tooltip row without a button is skipped.
    fill(MainRibbonBar->QuickAccessControls(), kQuickAccess, fill);
    for (const TipRow& tip : kQuickAccessTips)
        if (RibbonControl* control = MainRibbonBar->QuickAccessControls().Find(tip.command))
            control->ToolTipText(text({ tip.text }));
    loadIcon(kReadyIcon);

    XStatusBar = &Ribbon->StatusBar();
    XStatusBar->Visible(true);
    XStatusBar->SwitchPaneClick
        = [this](StatusBarPane& pane, int32_t id) { XStatusBar_SwitchPaneClick(pane, id); };
    for (const PaneRow& row : kPanes) {
        StatusBarPane& pane = row.add(*this, *XStatusBar, row.id);
        if (row.text) {
            // The hot key pane shows text 171, a colon and the current hot key; the other text
            // pane starts empty.
            const std::string shown = row.hotKey ? text({ 171 }) + ": " + HotKeyText() : std::string();
            pane.Text(shown);
            pane.ToolTipText(shown);
            pane.Flag12(false);
            pane.Width(row.width);
        }
        if (row.switchId)
            static_cast<StatusBarSwitchPane&>(pane).AddSwitch(row.switchId, text({ row.switchText }));
    }
    XStatusBar->Value19(kStatusValue);
    XStatusBar->Object15().Value1 = kStatusValue;
    XStatusBar->Call20(false);

    fill(system.CommandBar(), kSystemMenu, fill);
    // Set only once the system menu holds its exit command. Form_QueryUnload reads it: from now on
    // closing the window by its control menu hides it instead of ending the program. If an error
    // comes earlier, this line is not reached.
    offersExitCommand_ = true;
    KeyBindings = &Ribbon->KeyBindings();
    for (const KeyBindingRow& binding : kKeyBindings)
        KeyBindings->Add(binding.command, std::string(binding.keys));
    fill(Ribbon->MenuBar(), kMenuBar, fill);
    for (const ContextBarRow& row : kContextBars) {
        CommandBar& bar = Ribbon->ContextBars().Add(row.id, std::string(row.name));
        this->*row.bar = &bar;
        fill(bar, row.items, fill);
    }
    // Comes last, when all bars, panes and shortcuts are in place.
    MRibbonDraw();
}

void FrmCapsilo::refreshRibbons()
{
    // RibbonEdit may be null and is then passed over. The cast gives both list elements one type,
    // which the braced list needs.
    for (CommandBars* bars : { Ribbon, static_cast<CommandBars*>(RibbonEdit) })
        if (bars) {
            bars->RecalcLayout();
            bars->Look().Refresh();
        }
}

// Gives the handle of a list item counted from 1, or 0 when n is out of range or the item has no
// picture. FrmPics ends its list at the first icon it cannot read: if item 20 fails, the list has
// 19 items, so 21 gives 0 while 4 still works. This method does not load that window itself.
platform::gdi::HGDIOBJ FrmCapsilo::iconListPicture(int32_t n) const
{
    if (n < 1 || n > pictures_.IconList.Count())
        return 0;
    const platform::ole::Picture& picture = pictures_.IconList.Picture(n);
    return picture ? picture->Handle() : 0;
}
