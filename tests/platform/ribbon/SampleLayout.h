/*
 * Fills an empty CommandBars with a fixed layout and hands back a struct of pointers to the parts
 * a test needs to reach. buildSampleBars creates the parts from the ribbon bar to the context
 * bars, storing the address of each part it returns as that part is made, and recalculates the
 * layout once at the end. addCommands serves the source and target popups, turning paired id and
 * caption arrays into buttons. Several controls share an id, so the stored pointers, not the ids,
 * tell them apart.
 */
#pragma once

// Bars shaped like the main window's: a ribbon bar with an application menu
// and quick-access buttons, menu-bar popups with sub-popups, checks and a
// hidden tray popup, two context bars, key bindings, and a status bar with a
// text, a switch, another text and a progress pane.
#include "platform/ribbon/CommandBars.h"

#include <string>

namespace capsilo::test {

// Non-owning pointers to objects reached through the ribbon. They are null until buildSampleBars
// sets them and may be used only while those objects exist.
struct SampleBars {
    platform::ribbon::RibbonBar* ribbonBar = nullptr;
    platform::ribbon::CommandBar* captureMenu = nullptr;
    platform::ribbon::CommandBar* sourceMenu = nullptr;
    platform::ribbon::CommandBar* targetMenu = nullptr;
    platform::ribbon::CommandBar* trayMenu = nullptr;
    platform::ribbon::CommandBar* optionMenu = nullptr;
    platform::ribbon::CommandBar* popDrag = nullptr;
    platform::ribbon::CommandBar* newProfileMenu = nullptr;
    platform::ribbon::StatusBarPane* hotKeyPane = nullptr;
    platform::ribbon::StatusBarSwitchPane* switchPane = nullptr;
    platform::ribbon::StatusBarPane* statusPane = nullptr;
    platform::ribbon::StatusBarProgressPane* progress = nullptr;
};

// Paired by index with kSourceCaptions, so 1055 at index 4 is "Fenster". The ids skip 1054, so an
// id cannot be computed from its index.
inline constexpr int kSourceIds[] = { 1050, 1051, 1052, 1053, 1055, 1056 };
inline constexpr const char* kSourceCaptions[]
    = { "Rechteck", "Freihand", "Ellipse", "Polygon", "Fenster", "Alle Fenster" };
// Paired by index with kTargetCaptions. A new entry must go into both arrays and also raise the
// literal count 4 in buildSampleBars; the source arrays have the same tie to the literal 6.
inline constexpr int kTargetIds[] = { 1501, 1502, 1503, 1512 };
inline constexpr const char* kTargetCaptions[] = { "Datei", "Drucker", "PDF", "Zwischenablage" };

// Adds the buttons in array order. The pointers carry no length, so count must not exceed either
// array; with zero nothing is added.
inline void addCommands(
    platform::ribbon::RibbonControls& controls, const int* ids, const char* const* captions, int count)
{
    for (int i = 0; i < count; ++i)
        controls.Add(platform::ribbon::xtpControlButton, ids[i], captions[i]);
}

// The captions are German texts as the program's language file has them.
inline SampleBars buildSampleBars(platform::ribbon::CommandBars& ribbon)
{
    using namespace platform::ribbon;
    SampleBars s;
    s.ribbonBar = &ribbon.AddRibbonBar("Ribbon");
    SystemButton& system = s.ribbonBar->AddSystemButton();
    system.IconId(1);
    s.ribbonBar->QuickAccessControls().Add(xtpControlButton, 6010, "");
    s.ribbonBar->QuickAccessControls().Add(xtpControlButton, 6011, "");

    StatusBar& status = ribbon.StatusBar();
    status.Visible(true);
    s.hotKeyPane = &status.AddPane(300);
    s.hotKeyPane->Text("Hotkey: Strg+Umschalt+1");
    s.hotKeyPane->ToolTipText("Hotkey: Strg+Umschalt+1");
    s.hotKeyPane->Flag12(false);
    s.hotKeyPane->Width(280);
    s.switchPane = &status.AddSwitchPane(227);
    // Uses command id 700, as do the Ctrl+Shift+M binding and the first button of the Datei menu,
    // so one command is offered in three places.
    s.switchPane->AddSwitch(700, "Fenster verbergen");
    s.statusPane = &status.AddPane(303);
    s.statusPane->Flag12(false);
    s.statusPane->Width(120);
    s.progress = &status.AddProgressPane(302);

    system.CommandBar().Add(xtpControlButton, 1001, "&Beenden");

    // Keys are bound to command ids, not to controls: 1001 has buttons in the application menu,
    // the Datei menu and the tray popup, but needs only one binding.
    KeyBindings& keys = ribbon.KeyBindings();
    keys.Add(700, "Ctrl+Shift+M");
    keys.Add(1001, "Ctrl+X");
    keys.Add(702, "Ctrl+Shift+E");
    keys.Add(1008, "F1");

    CommandBar& menu = ribbon.MenuBar();
    CommandBar& file = menu.Add(xtpControlPopup, 1, "Datei").CommandBar();
    file.Add(xtpControlButton, 700, "Fenster verbergen").BeginGroup(true);
    file.Add(xtpControlButton, 704, "Letzte Aufnahme drucken");
    file.Add(xtpControlButton, 705, "Letzte Aufnahme speichern");
    file.Add(xtpControlButton, 1001, "Beenden").BeginGroup(true);
    CommandBar& view = menu.Add(xtpControlPopup, 2, "Ansicht").CommandBar();
    view.Add(xtpControlButton, 702, "Editor");
    view.Add(xtpControlButton, 703, "Aufnahme");

    s.captureMenu = &menu.Add(xtpControlPopup, 0, "Aufnahme").CommandBar();
    // This popup and the Ziel popup below both carry id 1012, so the id alone does not tell them
    // apart; their bars are kept by pointer instead.
    RibbonControl& source = s.captureMenu->Add(xtpControlPopup, 1012, "&Quelle");
    source.BeginGroup(true);
    s.sourceMenu = &source.CommandBar();
    addCommands(*s.sourceMenu, kSourceIds, kSourceCaptions, 6);
    RibbonControl& target = s.captureMenu->Add(xtpControlPopup, 1012, "&Ziel");
    target.BeginGroup(true);
    s.targetMenu = &target.CommandBar();
    addCommands(*s.targetMenu, kTargetIds, kTargetCaptions, 4);
    s.captureMenu->Add(xtpControlButton, 1011, "Profil bearbeiten");
    s.captureMenu->Add(xtpControlButton, 1015, "Profil löschen");

    menu.Add(xtpControlPopup, 3, "Extras").CommandBar().Add(xtpControlButton, 1005, "Bildbrowser");
    menu.Add(xtpControlPopup, 3, "Optionen").CommandBar().Add(xtpControlButton, 1022, "Programmoptionen");
    CommandBar& help = menu.Add(xtpControlPopup, 5, "Hilfe").CommandBar();
    help.Add(xtpControlButton, 1008, "Hilfe");
    help.Add(xtpControlButton, 1009, "Info");

    // Has the same id 0 and caption as the visible capture popup. Hiding the control takes it off
    // the menu bar, while its command bar is still filled and handed out as trayMenu.
    RibbonControl& tray = menu.Add(xtpControlPopup, 0, "Aufnahme");
    tray.Visible(false);
    s.trayMenu = &tray.CommandBar();
    s.trayMenu->Add(xtpControlButton, 1065, "Jetzt aufnehmen");
    RibbonControl& options = s.trayMenu->Add(xtpControlPopup, 1077, "&Optionen");
    options.BeginGroup(true);
    s.optionMenu = &options.CommandBar();
    s.optionMenu->Add(xtpControlButton, 1075, "Mauszeiger");
    s.optionMenu->Add(xtpControlButton, 1076, "Schlagschatten");
    s.trayMenu->Add(xtpControlButton, 1001, "Beenden");

    s.popDrag = &ribbon.ContextBars().Add(405, "In Editor einfügen");
    s.popDrag->Add(xtpControlButton, 1066, "In den Editor");
    s.popDrag->Add(xtpControlButton, 7008, "Per E-Mail senden");
    s.newProfileMenu = &ribbon.ContextBars().Add(403, "KontextNewMakro");
    s.newProfileMenu->Add(xtpControlButton, 1013, "Neues Profil");
    // Comes after the last control is added, so that one pass covers the complete set of bars.
    ribbon.RecalcLayout();
    return s;
}

} // namespace capsilo::test
