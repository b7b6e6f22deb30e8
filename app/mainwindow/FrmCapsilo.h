#pragma once

#include "app/canvas/EditorCanvas.h"
#include "app/capture/CaptureRun.h"
#include "app/capture/FrmCounter.h"
#include "app/capture/FrmHotkey.h"
#include "app/delivery/FTP.h"
#include "app/delivery/FrmUpdate.h"
#include "app/delivery/FrmUpdateHinweis.h"
#include "app/delivery/clsDownload.h"
#include "app/dialogs/MainWindows.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/SaveFileDialog.h"
#include "app/foundation/clsToolTip.h"
#include "app/mainwindow/ColorDialog.h"
#include "app/mainwindow/FrmCapsiloDragOut.h"
#include "app/mainwindow/FrmCapsiloOutput.h"
#include "app/mainwindow/LastCaptureCommands.h"
#include "app/mainwindow/MainProfilePanel.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/mainwindow/ProgramWindows.h"
#include "app/mainwindow/SelectedObjectMirror.h"
#include "app/mainwindow/ThemeControls.h"
#include "app/mainwindow/TrayIconData.h"
#include "app/mainwindow/UpdateCheck.h"
#include "app/profiles/run/SourceTable.h"
#include "app/writers/CaptureBuffer.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Icons.h"
#include "platform/net/WinsockControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/shell/MapiControls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::forms {
class ComboBox;
class Label;
class PictureBox;
class TextBox;
class Timer;
class UserControl;
class VScrollBar;
} // namespace platform::forms
class Button;
class clsMakro;
class gdxLabel;
class MorvDraw;
class rxbutton;
namespace platform::ribbon {
class CommandBar;
class CommandBars;
class CommandBarsFrame;
class ItemStore;
class KeyBindings;
class RibbonBar;
class RibbonControl;
class RibbonTab;
struct GalleryDrawItem;
class StatusBar;
class StatusBarPane;
class StatusBarProgressPane;
class StatusBarSwitchPane;
} // namespace platform::ribbon
struct CaptureState;
class FrmError;
class FrmPics;
class MakroState;
class clsMakro;

// The main window, as far as its controls exist so far: it loads (reading
// the language, building the capture buffer and the work picture box,
// fixing the data and pictures folders, loading the profiles or writing the
// first-run ones, applying the skin and its colours, reading the global
// settings, selecting the last profile, restoring its placement across the
// monitors, registering the hot keys, starting the update check), hosts the
// capture button, the preview, the tray icon and the command bars, runs
// their commands, shows,
// hides and, at a real exit, shuts down; it owns the mail controls of the
// problem report. Its CapturedPic is the writers' capture buffer. Its
// capture requests, hot keys and capture runs keep their state in the
// program's run state and see the window through its view, Output.
class FrmCapsilo : public platform::forms::Form, public CaptureBuffer, public CaptureRun {
public:
    FrmCapsilo(FoundationState& state, MainWindowState& mainState, CaptureRunState& runState,
        FrmError& errorWindow, FrmPics& pictures, CaptureState& capture);

    platform::ole::Picture CapturedPicture() const override;
    platform::ole::Picture CapturedImage() const override;

    // CaptureRun. A capture request or capture that arrives while a capture
    // runs (from inside a source's wait) is dropped.
    void ActivateCapture(int16_t unused) override;
    void CaptureIt() override;
    void SetMakro(int16_t& index, int16_t quelle, bool changeQuelle, const std::string& name) override;
    void SetMakroChanged(bool flag) override;
    void Arrange_Makros() override;
    void RestoreTrayIcon() override;
    void StopCaptureTimer() override;

    // The profile buttons: one more after the last, all rebuilt from the
    // collection, and the current profile deleted after the user's Yes.
    // Delete_Makro never fails towards its caller.
    void Create_Makro_Button(const MakroButtonArgs& args);
    void Redraw_Makro_Buttons();
    void Delete_Makro();
    // The panel's mouse handlers; Button 1 left, 2 right.
    void MButton_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    // A profile button's four-line tooltip: description, name, outputs and
    // hot key.
    void MButton_MouseIn(int16_t Index);
    void LGroup_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void LAusgabe_Click();
    // The picture of an element of one of FrmPics's picture arrays, or none.
    platform::ole::Picture pictureOf(std::string_view array, int16_t index) const;
    // The tooltip's texts: the name of the last stored profile with that
    // identity (or ""), and the outputs of the profile at a 1-based position.
    std::string ProfileNameByIndex(const std::string& MakroIndex) const;
    std::string OutputSummary(long Index) const;
    MainProfilePanel& ProfileButtons() { return profilePanel_; }

    // Unregisters the recorded hot keys and registers the one key or one per
    // profile on the hot-key window.
    void ActivateHotkeys();
    // The virtual-key code of a key name; 0 for a name it does not know.
    int32_t GetKeyInteger(const std::string& key) const;
    // The current hot key in the hot-key pane and the tray icon's tip.
    void ShowHotKeyInPane();

    // Paints the window's controls in the current skin's colours.
    void SetColors();

    // The two views; exactly one shows. The editor view hides the title
    // row's profile buttons.
    void ShowEditorView();
    void ShowCaptureView();
    // The least height of the window in twips, fixed when it loads.
    double HeightLimit() const { return heightLimit_; }

    // Adds, changes or removes the program's tray icon; false when the
    // shell did not.
    bool Shell_NotifyIcon(uint32_t message, const NOTIFYICONDATA& data);
    // The tray icon added back after a capture that removed it.
    void AddTrayIcon();

    // The main command bars' execute, update and resize events; an id
    // without an action does nothing.
    void ExecuteMainCommand(platform::ribbon::RibbonControl& control);
    void UpdateMainCommandState(platform::ribbon::RibbonControl& control);
    void MainRibbonResize();
    // Switch 700 of the status bar hides the window; other switches do nothing.
    void XStatusBar_SwitchPaneClick(platform::ribbon::StatusBarPane& Pane, int32_t Switch);
    // The greater (Max) or smaller (Min) of the two; b on a tie.
    int32_t Max(const int32_t& a, const int32_t& b) const;
    int32_t Min(const int32_t& a, const int32_t& b) const;
    // The command bars, built once by the load.
    platform::ribbon::CommandBars* Ribbon = nullptr;
    platform::ribbon::CommandBarsFrame* RibbonEdit = nullptr;
    platform::ribbon::RibbonBar* MainRibbonBar = nullptr;
    platform::ribbon::CommandBar* CaptureMenu = nullptr;
    platform::ribbon::CommandBar* SourceMenu = nullptr;
    platform::ribbon::CommandBar* TargetMenu = nullptr;
    // Hidden on the menu bar; only its command bar shows, at the tray icon.
    platform::ribbon::CommandBar* TrayMenu = nullptr;
    platform::ribbon::CommandBar* TraySourceMenu = nullptr;
    platform::ribbon::CommandBar* TrayTargetMenu = nullptr;
    platform::ribbon::CommandBar* TrayOptionMenu = nullptr;
    platform::ribbon::CommandBar* PopDrag = nullptr;
    platform::ribbon::CommandBar* KontextNewMakro = nullptr;
    platform::ribbon::StatusBar* XStatusBar = nullptr;
    platform::ribbon::StatusBarPane* HotKeyPane = nullptr;
    platform::ribbon::StatusBarSwitchPane* StatusSwitchPane = nullptr;
    platform::ribbon::StatusBarPane* PaneStatus = nullptr;
    platform::ribbon::StatusBarProgressPane* ProgressBar = nullptr;
    platform::ribbon::KeyBindings* KeyBindings = nullptr;
    // The editor's ribbon, built once by the load into RibbonEdit.
    platform::ribbon::RibbonBar* EditRibbonBar = nullptr;
    platform::ribbon::RibbonTab* TabProject = nullptr;
    platform::ribbon::RibbonTab* TabEdit = nullptr;
    platform::ribbon::RibbonTab* TabDraw = nullptr;
    platform::ribbon::RibbonTab* TabFill = nullptr;
    // Shown only while a text object is selected.
    platform::ribbon::RibbonTab* TabText = nullptr;
    platform::ribbon::RibbonTab* TabSend = nullptr;
    platform::ribbon::CommandBar* EditorContextMenu = nullptr;
    platform::ribbon::ItemStore* GalleryShapeItems = nullptr;
    platform::ribbon::ItemStore* ItemsStyles = nullptr;
    // The editor ribbon's commands, by control id; ids without an action
    // do nothing. A failure that a command leaves goes to the problem report.
    void ExecuteEditorCommand(platform::ribbon::RibbonControl& Control);
    // The drawing counts as changed: the save question is asked before a
    // new project and at the exit.
    bool EditorChanged = false;
    // The drawing's project file; empty while it has none.
    std::string ProjectFileName;
    // The commands that fit, order, lock, cut, copy, paste and group the
    // drawing and size and colour its canvas; false for any other id.
    bool EditorArrangeCommand(platform::ribbon::RibbonControl& control);
    // The commands that change the look of the selected objects, each in one
    // ModifyObject; false for any other id.
    bool EditorPropertyCommand(platform::ribbon::RibbonControl& control);
    // The colour dialog on target; false, with target kept, when it is
    // cancelled or fails.
    bool ChooseEditorColor(int32_t& target);
    // Flips a mirror flag; the canvas's flag value for its new state.
    static int32_t ToggleMirrorFlag(bool& flag);
    // Builds the editor ribbon into RibbonEdit; a failed step goes to the
    // problem report and what was built stays.
    void MRibbonDraw();
    // The drawing tools' gallery; a press runs the item's tool, a repaint
    // nothing.
    platform::ribbon::ItemStore& BuildShapeGallery();
    void GalleryShapeItems_DrawItem(platform::ribbon::GalleryDrawItem& draw);
    // The drawing as a JPEG of the current profile's folder and name, handed
    // to the office program, the mind map or the mail (7004 to 7008); an
    // overwrite the user declines sends nothing.
    void SendDrawing(int32_t Id);
    // The drawing in place of the last capture: the preview's and the
    // buffer's picture (7011).
    void DragOutDrawing();
    // The clip-art chosen in the gallery, or else the last one, waiting to
    // be placed with the mouse (336).
    void AddClipArt(platform::ribbon::RibbonControl& gallery);
    // The clip-art item chosen last; 0 before any.
    int32_t LastClipArtId = 0;
    // The editor ribbon's other events: a value typed or picked applied to
    // the canvas, a control shown with the mirror's values, and the editor
    // page laid out. None reaches the mirror.
    void EditorControlChanged(
        platform::ribbon::RibbonControl& control, int32_t code, int32_t data, bool& handled);
    void UpdateEditorCommandState(platform::ribbon::RibbonControl& control);
    void LayoutEditorView();

    // The canvas's events.
    void Draw_Click();
    void Draw_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void Draw_MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Draw_CanvasResize(float& Height, float& Width);
    void Draw_ProjectOpended();
    // The selected object into the mirror; nothing selected only hides the
    // text tab.
    void Draw_ObjSelected(int32_t& ObjType, int32_t& Index, float& ObjLeft, float& ObjTop, float& ObjWidth,
        float& ObjHeight, float& ObjAngle, int32_t& ObjFillColor, int32_t& ObjFillStyle,
        int32_t& ObjBorderColor, int32_t& ObjBorderWidth, float& ObjAspect, std::string& ObjFontName,
        float& ObjFontSize, bool& ObjFontBold, bool& ObjFontItalic, bool& ObjFontUnderline,
        bool& ObjFontStrikethru, std::string& ObjText, int32_t& ObjTextAlign, int32_t& ObjPointQty,
        platform::ole::Picture& objPic, bool& ObjLocked, int32_t& OBJStyle, int32_t& ObjFillColor2,
        float& ObjGradientAngle, int32_t& ObjTransparenzLevel, int32_t& ObjEdir, float& Posx1, float& Posy1,
        float& Posx2, float& Posy2, float& Posx3, float& Posy3, bool& AddShadow, int32_t ShadowColor,
        int16_t ShadowIntens, int16_t ShadowX, int16_t ShadowY);
    // Opens the project that CmdStr names (in double quotes or without) and
    // shows the editor view; a failure shows the problem report. Cancel is
    // left as it is.
    void Form_LinkExecute(std::string CmdStr, int16_t& Cancel);
    // A link-execute request of another start of the program: its argument,
    // a relative path taken in the folder it was started in.
    void LinkExecuteRequest(const std::string& folder, const std::string& argument);
    // Shows the editor's context bar; a test puts its own in.
    std::function<void()> ShowEditorContextMenu = [this] { popUp(EditorContextMenu); };

    SourceTable Sources;
    FrmCounter Counter;
    NOTIFYICONDATA TrayIconData;
    // The delay before a capture without the countdown.
    platform::forms::Timer* tmrCapture = nullptr;
    // Keeps WindowUnderCursor.
    platform::forms::Timer* tmrHandle = nullptr;
    static constexpr int32_t kHandleInterval = 20;

    // The capture buffer: hidden, borderless, flat, in twips, sized by its
    // picture.
    platform::forms::PictureBox* CapturedPic = nullptr;
    // Where the window capture sources put their desktop copy.
    platform::forms::PictureBox* tmpPicBox = nullptr;

    // The big capture button and the preview of the last capture, from the
    // two control libraries the program ships.
    platform::forms::UserControl* PicCapture = nullptr;
    platform::forms::UserControl* DragPanel = nullptr;
    // Hidden: the tray icon's clicks arrive at it as mouse moves.
    platform::forms::PictureBox* PicTray = nullptr;

    // The client area below the ribbon and what it holds: the left column,
    // the view's title with its row of small buttons, and the two views.
    platform::forms::PictureBox* PicClient = nullptr;
    gdxLabel* LTools = nullptr;
    rxbutton* btnBrowser = nullptr;
    rxbutton* btnDia = nullptr;
    gdxLabel* LEinstellungen = nullptr;
    rxbutton* btnOptionen = nullptr;
    rxbutton* bAktivierung = nullptr;
    platform::forms::ControlArray<rxbutton> bEffekte { Controls(), "bEffekte" };
    gdxLabel* LAufnehmen = nullptr;
    gdxLabel* LAufnahme = nullptr;
    rxbutton* btnNewMakro = nullptr;
    rxbutton* BMakroDelete = nullptr;
    rxbutton* BSaveMakro = nullptr;
    rxbutton* BÜbersicht = nullptr;
    rxbutton* BPreview = nullptr;
    // 0 the capture view, 1 the editor view; one of them shows.
    platform::forms::ControlArray<platform::forms::PictureBox> Tab1 { Controls(), "Tab1" };
    // The profile panel: element 0 of MButton is the invisible template,
    // element 0 of LGroup the first group's header.
    platform::forms::PictureBox* Frame_Makros = nullptr;
    platform::forms::PictureBox* PMakros = nullptr;
    platform::forms::VScrollBar* VScroll1 = nullptr;
    platform::forms::ControlArray<Button> MButton { Controls(), "MButton" };
    platform::forms::ControlArray<gdxLabel> LGroup { Controls(), "LGroup" };
    // The current profile's settings.
    gdxLabel* LOptionen = nullptr;
    gdxLabel* LAusgabe = nullptr;
    platform::forms::PictureBox* Frame_Optionen = nullptr;
    rxbutton* BInput = nullptr;
    rxbutton* BOutput = nullptr;
    rxbutton* btnSettings_Output = nullptr;
    Button* BShadow = nullptr;
    Button* bEffekt = nullptr;
    Button* BMouseCap = nullptr;
    Button* bWatermark = nullptr;
    Button* BEditor = nullptr;
    Button* bDelay = nullptr;
    platform::forms::PictureBox* PicColor = nullptr;
    platform::forms::Label* LFilename = nullptr;
    platform::forms::TextBox* TFileName1 = nullptr;
    platform::forms::Label* LFormat = nullptr;
    platform::forms::ComboBox* CoFormat = nullptr;
    platform::forms::Label* LQuality = nullptr;
    platform::forms::ComboBox* CoQuality = nullptr;
    rxbutton* btnEditFormat = nullptr;
    // Hidden work pictures; TTBack holds the tooltip's background.
    platform::forms::PictureBox* PicDrag = nullptr;
    platform::forms::PictureBox* PicCaptionTemp = nullptr;
    platform::forms::PictureBox* PicTrans = nullptr;
    platform::forms::PictureBox* PicVideo = nullptr;
    platform::forms::PictureBox* PicEdit = nullptr;
    platform::forms::PictureBox* Picture1 = nullptr;
    platform::forms::PictureBox* Picture2 = nullptr;
    platform::forms::PictureBox* TTBack = nullptr;
    // The grey-scale pass of a capture works in it.
    platform::forms::PictureBox* tmpPicBoxGray = nullptr;
    // The one-shot layout after a resize.
    platform::forms::Timer* TResize = nullptr;
    platform::forms::Timer* tmrAutoCap = nullptr;
    platform::forms::Timer* TWait = nullptr;
    platform::forms::Timer* tmrKeyBoard = nullptr;
    platform::forms::Timer* tMousePos = nullptr;
    platform::forms::Timer* tmrCursor = nullptr;
    platform::forms::Timer* TimerTop = nullptr;
    // The editor's canvas on the editor page.
    EditorCanvas* Draw = nullptr;
    // Draw as the canvas control itself; null while Draw is another canvas.
    MorvDraw* DrawControl() const;

    // The window's one tooltip, shared by every hover handler.
    clsToolTip MainToolTip;
    SelectedObjectMirror ObjectMirror;

    platform::shell::MAPISession MAPIS;
    platform::shell::MAPIMessages MAPIM;
    // The mail client's socket: a client binds it while it lives; the window
    // itself handles none of its events.
    platform::net::WinsockControl WinSCK;
    // The shared common dialog's save dialog, given by the program.
    SaveFileDialog* SaveDialog = nullptr;

    // What the window reaches of later subsystems; each starts as a stand-in
    // that records its calls and is replaced when its subsystem is there.
    // The FTP control that carries the capture run's uploads; the program
    // gives it (none: no upload is tried).
    ::FTP* FTP = nullptr;
    // Print, save as, view, edit and mail the last capture.
    LastCaptureCommands* LastCapture = &Output.Commands;
    // The windows the program shows (the update window is the window's
    // own; the program adds its dialogs), and the ones the window opens
    // through, a test's own in their place.
    ProgramWindows ShownWindows;
    MainWindows* Windows = &ShownWindows;
    FrmHotkey Hotkey;
    // The colour theme reaches the controls, the canvas and the command bars
    // through this.
    FormThemeControls ThemeTargets { *this, [this] { refreshRibbons(); }, &Draw };
    // The program's command line; with one the window starts in the editor
    // view.
    std::string CommandLine;
    // What the profile panel opens: the profile popup (CaptureMenu) and the
    // panel's context bar (KontextNewMakro) at the mouse, and the group
    // manager (FrmGroups); a test puts its own in.
    std::function<void()> ShowCaptureMenu = [this] { popUp(CaptureMenu); };
    std::function<void()> ShowNewMakroMenu = [this] { popUp(KontextNewMakro); };
    std::function<void()> ShowGroups = [this] { Windows->Show(MainWindows::FrmGroups); };

protected:
    void createControls() override;
    void Form_Load() override;
    // Arms the one-shot layout and repaints.
    void Form_Resize() override;
    // Anything but the session's end, an unload from code or a requested
    // exit only hides the window: to the tray, or minimised while there is
    // no tray icon. Otherwise the shut-down runs; a save that the user
    // cancels after asking for it cancels an exit of the exit command.
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // Shows the command bar as a popup menu at the pointer; nothing while
    // the bars are not built.
    void popUp(platform::ribbon::CommandBar* bar);
    // The load's profile selection and its placement across the monitors.
    void selectStartProfile(std::optional<int32_t> storedIndex);
    void restorePlacement();
    // The exit's save prompt; false when the exit is cancelled.
    bool saveEditorProject(int16_t UnloadMode);
    // The editor's project and file commands. The save dialog's seven
    // entries: the six picture writers, then the project.
    std::string editorSaveFilter() const;
    int askToSaveDrawing() const;
    // The drawing written by the writer of a save-dialog entry; a project
    // becomes the drawing's file and counts as unchanged.
    void writeDrawing(int16_t filterIndex, std::string& name);
    // The same; a failure is told, naming the file and why: false.
    bool writeDrawingOrTell(int16_t filterIndex, std::string name);
    // The save dialog at that entry (0: where it was left) and the writer
    // chosen; false when cancelled or not written.
    bool saveDrawingAs(int16_t filterIndex);
    void saveDrawing();
    void newDrawing();
    void startNewDrawing();
    void printDrawing();
    void importPicture();
    void writeExitSettings();
    void tmrHandle_Timer();
    void hostControls();
    // The canvas's and the editor ribbon's events to the editor view's handlers.
    void connectEditorView();
    // The text tab hidden, the fill tab selected first when it showed.
    void hideTextTab();
    // The design's settings of the table's controls beyond their places.
    void designControls();
    // The buttons' and the swatch's pictures from the files beside the program.
    void designPictures();
    // The window's own start: the tooltip, the grey work picture, the
    // quality list, the swatch, the editor's mirror and the size limits. A
    // failure is raised on with its block "CX Init".
    void initialise();
    // The layout after a resize, and its part for a resized view: each
    // statement on its own, one that fails (a negative size) skipped.
    void TResize_Timer();
    void Tab1_Resize(int16_t index);
    void placeEditorRibbon();
    void placeCanvas();
    // The editor ribbon's layout; nothing while the window has none.
    void refreshEditorRibbon();
    void placeTitleRow();
    platform::forms::Control* editorRibbon() const;
    // Shows view 0 (capture) or 1 (editor) without touching its caption, as
    // the load does for a command line.
    void showView(int16_t view);
    // The long text of the current hot key (or of the one global key).
    std::string HotKeyText() const;
    // Unregisters the global hot key of a profile.
    void removeMakroHotkey(const clsMakro& makro);
    void connectProfilePanel();
    // The load's first profile button pressed, and its output folder shown.
    void pressFirstProfileButton();
    void showOutputFolder();
    // The capture button's picture, its opacity in percent, and its picture
    // released.
    void loadCaptureButton();
    void fadeCaptureButton(int32_t opacity);
    // The capture button's container window, its tooltip's owner.
    platform::ui::Hwnd captureButtonWindow();
    void clearCaptureButton();
    void PicCapture_Event(platform::ole::DISPID event);
    void PicTray_MouseMove(float X);
    // The preview's mouse-down, the pointer polling and the drag-out's and
    // pipette's tick.
    void connectDragOut();
    void tMousePos_Timer();
    void tmrKeyBoard_Timer();
    NOTIFYICONDATA trayRecord();
    // Out of sight: into the tray, or minimised while the tray has no icon
    // of the window's to bring it back.
    void hideWindow();
    // Whether a tray shows the window's icon now, so that hiding leaves the
    // window reachable.
    bool trayShowsIcon() const;
    void MRibbon();
    // A control of the window (an element of its array when index is not -1),
    // or null while the window has none.
    platform::forms::Control* controlNamed(std::string_view name, int16_t index = -1) const;
    void buildEditorRibbon();
    // The shape gallery item's tool on the canvas.
    void runShapeTool(int32_t id);
    // The drawing as the JPEG that a send hands on; nothing when the user
    // keeps an older file of that name.
    std::optional<std::string> writeSendingFile();
    void buildMainRibbon();
    void refreshRibbons();
    // The picture handle of item n (from 1) of the icon list; 0 without one.
    platform::gdi::HGDIOBJ iconListPicture(int32_t n) const;
    // Check marks and side-panel pictures of the profile edit commands.
    void setSource(platform::ribbon::RibbonControl& control, int16_t quelle);
    void switchOption(
        platform::ribbon::RibbonControl& control, int16_t clsMakro::*field, std::string_view toggle);
    void setTarget(platform::ribbon::RibbonControl& control, int16_t clsMakro::*flag, int16_t code);

    FoundationState& state_;
    MainWindowState& main_;
    MakroState& makros_;
    GlobalSettings& settings_;
    FrmError& errorWindow_;
    FrmPics& pictures_;
    CaptureState& capture_;
    MainProfilePanel profilePanel_ { *this, makros_, pictures_ };
    // Whether the window's icon is added; a tray may show it or not.
    bool trayIconShown_ = false;
    // Whether the window offers the exit command (its ribbon's, its tray
    // menu's). Until it does, the close box is the user's way to end.
    bool offersExitCommand_ = false;
    platform::ole::EventConnection picCaptureEvents_;
    platform::ole::EventConnection dragPanelEvents_;
    // Screen pixels of the pipette's last sample, kept from one use to the next.
    platform::desktop::POINT LastPipettePos;
    // The tray icon's tip as the last ShowHotKeyInPane left it.
    std::string trayTip_;
    double heightLimit_ = 0;

    friend class FrmCapsiloOutput;

public:
    // The window as the capture run's view, and the run's host.
    FrmCapsiloOutput Output { *this, main_, State };
    // The update window, which marks a verified setup program ready for the
    // exit; the toast that opens it; the quiet check at start.
    FrmUpdate UpdateWindow { state_, settings_.DataFolder, [this] { main_.UpdateReady = true; } };
    FrmUpdateHinweis UpdateHinweis { state_, [this] { Windows->Show(MainWindows::FrmUpdate); } };
    UpdateCheck Updates { [] { return std::make_unique<clsDownload>(); }, UpdateHinweis };

    // The drag-out of the last capture from the preview.
    FrmCapsiloDragOut DragOut { *this, errorWindow_ };

    // The side panel of the current profile.
    // The shared colour dialog of the swatch and the editor's further
    // colours; without one they do nothing.
    ColorDialog* BackColorDialog = nullptr;
    // The record whose fields the side panel's controls edit.
    clsMakro& CurrentProfile();
    // Runs fill with the panel's handlers knowing that the window, not the
    // user, sets the fields: SetMakro fills the panel through it.
    template <class Fill> void FillPanel(Fill&& fill)
    {
        const bool outer = fillingPanel_;
        fillingPanel_ = true;
        try {
            fill();
        } catch (...) {
            fillingPanel_ = outer;
            throw;
        }
        fillingPanel_ = outer;
    }

private:
    void bindSidePanel();
    // SetMakro's work, run as the panel's fill.
    void showMakro(int16_t& Index, int16_t iQuelle, bool Changing, const std::string& MakroName);
    void bindSidePanelCommands();
    void bindSidePanelFields();
    void bindSidePanelSwatch();
    // The captions and tooltips of the panels from the language file, once
    // the last profile is selected.
    void ApplyPanelCaptions();
    // The tooltips that the panel shows as balloons, told to screen readers.
    void ApplyPanelTips();
    std::string langText(int32_t id) const;
    // The first pressed profile button, the selected profile's.
    Button* pressedProfileButton() const;
    // The control table's bound fields: all into their controls, and the
    // field of one control back from it.
    void loadBoundFields();
    void storeBoundField(std::string_view control);
    // A profile toggle's flag stored, and the profile marked as changed.
    void storeToggle(std::string_view toggle);
    void BEditor_Click();
    void bDelay_Click();
    void bWatermark_Click();
    void BSaveMakro_Click();
    void btnSettings_Output_Click();
    void CoFormat_Click();
    void coQuality_Click();
    void PicColor_MouseDown(int16_t Button);
    void StartPipette();
    void EndPipette();
    // Capture source 12, screen video, stores a profile but captures nothing.
    static constexpr int16_t kScreenVideo = 12;
    // True while SetMakro fills the panel.
    bool fillingPanel_ = false;
    // The profile tooltip's icon, made from the button's picture and kept
    // while the tooltip may draw it.
    platform::gdi::UniqueHandle<platform::gdi::DestroyIcon> profileTipIcon_;
};
