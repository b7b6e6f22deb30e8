/*
 * Builds the editor's ribbon from constant tables of tabs, groups, controls, icons and shortcuts.
 * MRibbonDraw starts the build and turns a VbError into an error report. The order in
 * buildEditorRibbon matters: tabs are inserted before the groups that are added to them, and item
 * stores are created before the galleries that show them. The tabs and stores are kept as pointers
 * in the form, and later steps of the build reach them there. Captions are put together from the
 * language file named in state_ and from literals in the tables.
 */
#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModLanguage.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/GlobalSettings.h"

#include <span>
#include <string_view>
#include <vector>

using namespace platform::ribbon;

// Named, since the unity build puts this beside the main ribbon's rows.
namespace editorribbon {

// A language text (number 0: none) between two literals.
struct Words {
    int32_t text = 0;
    std::string_view before = {};
    std::string_view after = {};
};

// Tells fillList which entries a combo box gets; None adds nothing.
enum class List { None, CanvasSize, LineWidth, LineStyle, Fonts, FontSizes };

// One control of a group, read by buildGroup. A width or height of 0, an empty tooltip and an
// empty description mean that the control keeps its own setting. The rows are filled by position,
// so a new field belongs at the end, or the rows that go past its place have to be changed.
struct ControlRow {
    int32_t id;
    int32_t type;
    Words caption;
    Words tooltip = {};
    int32_t width = 0;
    int32_t height = 0;
    int32_t style = xtpButtonAutomatic;
    List list = List::None;
    bool beginGroup = false;
    bool spin = false;
    Words description = {};
};

constexpr int32_t kColour = xtpControlPopupColor;
constexpr int32_t kSlider = xtpControlScrollBar;
constexpr int32_t kButton = xtpControlButton;
constexpr int32_t kCheck = xtpControlCheckBox;
constexpr int32_t kCombo = xtpControlComboBox;
constexpr int32_t kEdit = xtpControlEdit;
constexpr int32_t kOrderSize = 32;
constexpr int32_t kIconAndCaption = xtpButtonIconAndCaption;

// The row for 6042 shows both kinds of text: its caption is language text 183, its tooltip is a
// literal because the number is 0.
constexpr ControlRow kProjectGroup[] = {
    { 6048, kButton, { 209 }, { 209 } },
    { 6040, kButton, { 210 }, { 211 } },
    { 6042, kButton, { 183 }, { 0, "Projekt drucken" } },
    { 7012, kButton, { 608 }, { 608 } },
};
constexpr ControlRow kClipboardGroup[] = {
    { 6044, kButton, { 212 }, { 212 } },
    { 6045, kButton, { 213 }, { 213 } },
    { 6043, kButton, { 214 }, { 214 } },
};
// These buttons have no caption, so the tooltip is what names them.
constexpr ControlRow kOrderGroup[] = {
    { 6013, kButton, {}, { 216 }, kOrderSize, kOrderSize, kIconAndCaption },
    { 6014, kButton, {}, { 217 }, kOrderSize, kOrderSize, kIconAndCaption },
    { 6015, kButton, {}, { 218 }, kOrderSize, kOrderSize, kIconAndCaption },
    { 6016, kButton, {}, { 219 }, kOrderSize, kOrderSize, kIconAndCaption },
    { 6051, kButton, {}, { 408 }, kOrderSize, kOrderSize, kIconAndCaption },
    { 6052, kButton, {}, { 409 }, kOrderSize, kOrderSize, kIconAndCaption },
    { 6053, kButton, {}, { 410 }, kOrderSize, kOrderSize, kIconAndCaption },
};
constexpr ControlRow kObjectGroup[] = {
    { 6024, kCheck, { 231 } },
    { 6012, kButton, { 232 }, { 233 }, 96, 32, kIconAndCaption },
};
constexpr ControlRow kCanvasGroup[] = {
    { 6058, kCombo, { 617 }, {}, 0, 0, 0, List::CanvasSize },
    { 6057, kCombo, { 618 }, {}, 0, 0, 0, List::CanvasSize },
    { 6059, kColour, { 0, "Hintergrundfarbe" }, { 0, "Hintergrundfarbe" } },
};
// In the row for 6026 the caption is language text 222 followed by a colon and a blank, the box is
// 65 wide, and its entries come from List::LineWidth.
constexpr ControlRow kLineGroup[] = {
    { 6017, kColour, { 220 }, { 220 } },
    { 6026, kCombo, { 222, "", ": " }, {}, 65, 0, 0, List::LineWidth },
    { 6054, kCombo, { 0, "Style: " }, {}, 145, 0, 0, List::LineStyle },
};
// After the tooltip the values are width, height, style, list, beginGroup, spin and description.
// So 6021 is 80 wide and begins a new section, while 6022 has the two switches off and a
// description text.
constexpr ControlRow kFillGroup[] = {
    { 6021, kSlider, { 224 }, { 224 }, 80, 0, 0, List::None, true },
    { 6019, kColour, { 225 }, { 226 } },
    { 6020, kColour, { 227 }, { 228 } },
    { 6022, kSlider, { 229 }, { 229 }, 80, 0, 0, List::None, false, false, { 229 } },
    { 6023, kCheck, { 229 } },
};
constexpr ControlRow kGeometryGroup[] = {
    { 6030, kEdit, { 0, "X:" }, {}, 60 },
    { 6031, kEdit, { 0, "Y:" }, {}, 60 },
    { 6039, kEdit, { 235, "", ":" }, {}, 70 },
    { 6032, kEdit, { 236, "", ":" }, {}, 70 },
    { 6033, kEdit, { 237, "", ":" }, {}, 70 },
};
constexpr ControlRow kShadowGroup[] = {
    { 6049, kCheck, { 238 } },
    { 6055, kEdit, { 0, "X:" }, {}, 65, 0, 0, List::None, false, true },
    { 6056, kEdit, { 0, "Y:" }, {}, 65, 0, 0, List::None, false, true },
    { 6050, kColour, { 239 }, { 239 } },
};
// 6019 and 6020 also stand in the fill group. colourButton runs for both places, and since the ids
// are equal, a command handler can't tell from the id which tab was used.
constexpr ControlRow kTextGroup[] = {
    { 6019, kColour, { 225 }, { 226 } },
    { 6020, kColour, { 227 }, { 228 } },
    { 6035, kCheck, { 246 }, {}, 64, 32 },
    { 6036, kCheck, { 247 }, {}, 64, 32 },
    { 6029, kCombo, { 249, "", ":" }, {}, 200, 0, 0, List::Fonts },
    { 6034, kCombo, { 250, "", ": " }, {}, 75, 0, 0, List::FontSizes },
};
constexpr ControlRow kSendGroup[] = {
    { 7004, kButton, { 204 }, { 204 } },
    { 7005, kButton, { 205 }, { 205 } },
    { 7006, kButton, { 206 }, { 206 } },
    { 7007, kButton, { 207 }, { 207 } },
    { 7011, kButton, { 208 }, { 208 } },
    { 7008, kButton, { 596 }, { 596 } },
};

// The tab is named by a pointer to member, so the table can be constant although the tabs are
// created at run time. It is followed when buildGroup runs, and by then the tab must have been
// inserted.
struct GroupRow {
    RibbonTab* FrmCapsilo::*tab;
    int32_t id;
    int32_t text;
    std::span<const ControlRow> controls;
};
// Built before the galleries, whereas kLaterGroups comes after them. Moving a row from one table
// to the other changes the order in which the groups are added to a tab.
constexpr GroupRow kFirstGroups[] = {
    { &FrmCapsilo::TabSend, 8009, 244, kSendGroup },
    { &FrmCapsilo::TabProject, 8008, 240, kProjectGroup },
    { &FrmCapsilo::TabEdit, 8002, 241, kClipboardGroup },
};
// Group id 333 is used on TabEdit and on TabFill, and again for the gallery group on TabDraw, so
// the id alone doesn't identify a group.
constexpr GroupRow kLaterGroups[] = {
    { &FrmCapsilo::TabEdit, 8003, 215, kOrderGroup },
    { &FrmCapsilo::TabDraw, 8007, 222, kLineGroup },
    { &FrmCapsilo::TabFill, 8004, 223, kFillGroup },
    { &FrmCapsilo::TabEdit, 333, 230, kObjectGroup },
    { &FrmCapsilo::TabEdit, 337, 615, kCanvasGroup },
    { &FrmCapsilo::TabFill, 333, 234, kGeometryGroup },
    { &FrmCapsilo::TabFill, 335, 238, kShadowGroup },
    { &FrmCapsilo::TabText, 8006, 248, kTextGroup },
};

struct TabRow {
    int32_t position;
    Words caption;
    RibbonTab* FrmCapsilo::*tab;
};
// The & in front of a caption makes the next letter its access key. It is added here, so the
// language texts themselves don't need it.
constexpr TabRow kTabs[] = {
    { 0, { 240, "&" }, &FrmCapsilo::TabProject },
    { 2, { 241, "&" }, &FrmCapsilo::TabEdit },
    { 3, { 242, "&" }, &FrmCapsilo::TabDraw },
    { 4, { 243, "&" }, &FrmCapsilo::TabFill },
    { 5, { 0, "&Text" }, &FrmCapsilo::TabText },
    { 6, { 244, "&" }, &FrmCapsilo::TabSend },
};

// The buttons below each colour grid.
struct ColourRow {
    int32_t id;
    std::string_view bar;
    Words first;
    int32_t firstId;
    int32_t secondId = 0;
    Words second = {};
};
// The id links a row to the colour button that opens the bar. A secondId of 0 means one button
// below the grid; 6059 is the one row with two, 8014 and 8015.
constexpr ColourRow kColourBars[] = {
    { 6017, "Linienfarbe", { 221 }, 8010 },
    { 6019, "Füllfarbe 1", { 221 }, 8011 },
    { 6020, "Füllfarbe 2", { 221 }, 8012 },
    { 6059, "Hintergrundfarbe", { 221 }, 8014, 8015, { 0, "Hintergrund von Aufnahme verwenden" } },
    { 6050, "Schattenfarbe", { 221 }, 8013 },
};

struct ContextRow {
    int32_t id;
    int32_t text;
};
// The ids are those of the ribbon buttons, so a choice in the context menu arrives as the same
// command. The text numbers match too and have to be changed in both places.
constexpr ContextRow kContextButtons[] = { { 6044, 212 }, { 6045, 213 }, { 6043, 214 } };
constexpr ContextRow kContextOrder[] = { { 6013, 216 }, { 6014, 217 }, { 6015, 218 }, { 6016, 219 } };

struct KeyRow {
    int32_t id;
    std::string_view keys;
};
// A shortcut is bound to a command id, so it does the same as the button with that id.
constexpr KeyRow kEditorKeys[] = { { 6044, "Ctrl+C" }, { 6045, "Ctrl+V" } };

// Chooses the loading call, and the file extension has no say in it: Send_Front.ico is loaded as a
// picture.
enum class Loader { Icon, Picture };
struct IconFile {
    int32_t id;
    std::string_view file;
    Loader loader = Loader::Icon;
};
// An image is stored under a command id. A file shared by several commands therefore has a row for
// each of them, as Colors.ico has for its five colour buttons.
constexpr IconFile kIcons[] = {
    { 6012, "/res/Fit.ico" },
    { 6013, "/res/Send_Front.ico", Loader::Picture },
    { 6014, "/res/Send_Back.ico", Loader::Picture },
    { 6015, "/res/One_Front.ico" },
    { 6016, "/res/One_Back.ico" },
    { 6017, "/res/Colors.ico" },
    { 6019, "/res/Colors.ico" },
    { 6020, "/res/Colors.ico" },
    { 6050, "/res/Colors.ico" },
    { 6059, "/res/Colors.ico" },
    { 6035, "/res/Bold.ico" },
    { 6036, "/res/Italic.ico" },
    { 6040, "/res/Save.ico" },
    { 6042, "/res/Print.ico" },
    { 6044, "/res/Copy.ico" },
    { 6043, "/res/Cut.ico" },
    { 6045, "/res/Paste.ico" },
    { 6048, "/res/NewProject.ico" },
    { 7004, "/res/Send_Excel.ico" },
    { 7005, "/res/Send_Word.ico" },
    { 7006, "/res/Send_Power.ico" },
    { 7007, "/res/Send_Mindmanager.ico" },
    { 7011, "/res/Drag_Drop.ico" },
    { 6053, "/res/Selectall.ico" },
    { 6051, "/res/Group.ico" },
    { 6052, "/res/Ungroup.ico" },
    { 336, "/res/Forms32.ico" },
    { 7008, "/res/EMail.ico" },
    { 7012, "/res/import_image.ico" },
};

// The clip-art store: runs of 16 items, the first four under a label.
constexpr int32_t kClipArtLabels[] = { 599, 600, 601, 602 };
// Six runs of 16 make 96 items with the ids 1 to 96. Four labels are defined, so the last two runs
// follow without a heading of their own.
constexpr int32_t kClipArtRuns = 6;
constexpr int32_t kClipArtRun = 16;
// The mask colour of the clip-art pictures. Its red and blue parts are equal, so it reads the same
// in RGB and BGR order.
constexpr int32_t kMagenta = 0xFF00FF;

// The shape gallery's items: a text number, or the literal caption.
struct ShapeRow {
    int32_t id;
    int32_t text;
    std::string_view file;
    Loader loader = Loader::Picture;
    std::string_view literal = {};
};
constexpr ShapeRow kShapes[] = {
    { 6001, 251, "/res/Cursor.png" },
    { 6002, 252, "/res/Linie.png" },
    { 6003, 253, "/res/Arrow.ico", Loader::Icon },
    { 6047, 0, "/res/ArrowBezier.ico", Loader::Icon, "Pfeil gebogen" },
    { 6004, 254, "/res/Ellipse.png" },
    { 6005, 255, "/res/Rechteck.png" },
    { 6028, 256, "/res/RoundRect.png" },
    { 6008, 257, "/res/Ausschnitt.png" },
    { 6009, 258, "/res/Text.png" },
    { 6007, 259, "/res/Image.png" },
    { 6027, 411, "/res/Callout.png" },
};
constexpr int32_t kShapeStore = 17000;

} // namespace editorribbon

// Reports a VbError and returns; other exceptions pass on to the caller. What was built before the
// error stays in place, as nothing is rolled back here.
void FrmCapsilo::MRibbonDraw()
{
    try {
        buildEditorRibbon();
    } catch (const platform::core::VbError& e) {
        platform::core::Err().set(e);
        // Set after the error object has been filled from the exception, or the exception's own
        // source would replace it.
        platform::core::Err().Source = "Modul: FrmCapsilo MRibbonDraw";
        ModErrorReport::ShowErrorReport(errorWindow_);
    }
}

// Fills the store with the shapes in table order and returns it for the gallery. Images and items
// share the shape's id, which is how an item finds its image. RibbonEdit must exist, and the
// caller still has to set the item size and the draw handler.
ItemStore& FrmCapsilo::BuildShapeGallery()
{
    using namespace editorribbon;
    const std::string& folder = platform::core::programFolder();
    ItemStore& store = RibbonEdit->CreateItemStore(kShapeStore);
    store.AddLabel("Lines");
    for (const ShapeRow& shape : kShapes) {
        const std::string file = folder + std::string(shape.file);
        if (shape.loader == Loader::Icon)
            RibbonEdit->Icons().LoadIconFile(file, shape.id, 0);
        else
            RibbonEdit->Icons().LoadPictureFile(file, shape.id, 0);
    }
    for (const ShapeRow& shape : kShapes)
        store.AddItem(shape.id,
            shape.text ? ModLanguage::GetLangString(shape.text, state_.LanguageFile)
                       : std::string(shape.literal));
    // Points the store at the frame's icons, because the shape images were loaded there and not
    // into a set of the store's own.
    store.ImageSource(&RibbonEdit->Icons());
    return store;
}

void FrmCapsilo::buildEditorRibbon()
{
    using namespace editorribbon;
    const std::string& folder = platform::core::programFolder();
    // Puts a caption together as before, language text, after. { 240, "&" } gives an & followed by
    // text 240; { 0, "Style: " } gives the literal alone and reads no language text.
    const auto text = [this](const Words& w) {
        return std::string(w.before) + (w.text ? ModLanguage::GetLangString(w.text, state_.LanguageFile) : "")
            + std::string(w.after);
    };
    CommandBarsFrame& frame = *RibbonEdit;

    EditRibbonBar = &frame.AddRibbonBar("RibbonEdit");
    EditRibbonBar->EnableDocking(64);
    // An empty name leaves the skin setting untouched. The name is joined straight to the program
    // folder, so it has to bring its own separator if the folder does not end with one.
    if (!state_.Skin.SkinFile.empty())
        CommandBarsGlobalSettings().SkinFile(folder + state_.Skin.SkinFile);
    frame.Look().Refresh();
    EditRibbonBar->Minimized(false);
    frame.RecalcLayout();
    EditRibbonBar->Flag115(false);
    EditRibbonBar->Flag124(false);

    // Images belong to command ids and not to single controls, so one load serves the ribbon
    // button and the context menu entry alike.
    for (const IconFile& icon : kIcons) {
        const std::string file = folder + std::string(icon.file);
        if (icon.loader == Loader::Picture)
            frame.Icons().LoadPicture(file, { icon.id }, 0);
        else
            frame.Icons().LoadIconFile(file, icon.id, 0);
    }

    KeyBindings = &frame.KeyBindings();
    for (const KeyRow& key : kEditorKeys)
        KeyBindings->Add(key.id, std::string(key.keys));

    // Fills the tab pointers of the form. This must come before the first buildGroup, which
    // dereferences them without a test.
    for (const TabRow& tab : kTabs)
        this->*tab.tab = &EditRibbonBar->InsertTab(tab.position, text(tab.caption));
    TabProject->Visible(true);
    // The text tab starts hidden, though its group is still built below and is ready when the tab
    // is shown.
    TabText->Visible(false);

    // Adds a colour button and, if kColourBars has a row for its id, hangs a popup bar below it
    // with the colour grid and one or two further buttons. An id without such a row gives a button
    // with no bar.
    const auto colourButton = [&](RibbonControls& controls, const ControlRow& row) -> RibbonControl& {
        RibbonControl& button = controls.Add(frame.CreateControl("CXTPControlPopupColor"));
        button.Id(row.id);
        button.Caption(text(row.caption));
        button.ToolTipText(text(row.tooltip));
        button.Style(xtpButtonIcon);
        for (const ColourRow& colours : kColourBars) {
            if (colours.id != row.id)
                continue;
            CommandBar& bar = frame.AddCommandBar(std::string(colours.bar), 5);
            bar.ToolBarPopup(true);
            button.DropDownBar(&bar);
            RibbonControl& grid = bar.Add(frame.CreateControl("CXTPControlColorSelector"));
            // The grid takes the id of its button, so a chosen colour arrives under the same
            // command; the buttons below the grid have ids of their own.
            grid.Id(row.id);
            bar.Add(xtpControlButton, colours.firstId, text(colours.first));
            if (colours.secondId)
                bar.Add(xtpControlButton, colours.secondId, text(colours.second));
        }
        return button;
    };
    // Adds the entries to a combo box. Where a number is passed as the second argument, it is the
    // entry's own value, so the value need not be read back from the shown text.
    const auto fillList = [&](RibbonControl& box, List list) {
        switch (list) {
        case List::CanvasSize:
            for (int32_t n = 1; n <= 4000; ++n)
                box.AddItem(n, n);
            break;
        case List::LineWidth:
            for (int32_t n = 1; n <= 16; ++n)
                box.AddItem(std::to_string(n), n);
            break;
        case List::LineStyle:
            // The five styles 0 to 4 take the language texts 402 to 406, which therefore have to
            // stay in one unbroken run.
            for (int32_t n = 0; n < 5; ++n)
                box.AddItem(text({ 402 + n }), n);
            break;
        case List::Fonts: {
            box.DropDownListStyle(true);
            box.Text("Tahoma");
            box.AutoComplete(true);
            const platform::forms::ScreenObject& screen = platform::forms::Screen();
            // Font indexes start at 0 and end one below the count.
            for (int16_t i = 0, n = screen.FontCount(); i < n; ++i)
                box.AddItem(screen.Fonts(i));
            break;
        }
        case List::FontSizes:
            box.DropDownListStyle(true);
            box.AutoComplete(true);
            // Even sizes from 8 to 72, both included, which makes 33 entries.
            for (int32_t n = 8; n <= 72; n += 2)
                box.AddItem(n);
            break;
        case List::None:
            break;
        }
    };
    // Adds a group to its tab and creates its controls in table order. Colour buttons and sliders
    // are created by class name, so their id and caption are set by hand; other types get both
    // from Add. The settings after that apply to all kinds, and the list is filled last.
    const auto buildGroup = [&](const GroupRow& row) {
        RibbonGroup& group = (this->*row.tab)->AddGroup(text({ row.text, "&" }), row.id);
        for (const ControlRow& c : row.controls) {
            RibbonControl* control = nullptr;
            if (c.type == kColour) {
                control = &colourButton(group.Controls(), c);
            } else if (c.type == kSlider) {
                control = &group.Controls().Add(frame.CreateControl("CXTPControlScrollBar"));
                control->Id(c.id);
                control->Caption(text(c.caption));
                control->ScrollBarStyle(7);
            } else {
                control = &group.Controls().Add(c.type, c.id, text(c.caption));
            }
            // A tooltip counts as given when it has a text number or a literal in front; a literal
            // in the after part alone would not be enough.
            if (c.tooltip.text || !c.tooltip.before.empty())
                control->ToolTipText(text(c.tooltip));
            if (c.description.text)
                control->DescriptionText(text(c.description));
            if (c.style != xtpButtonAutomatic)
                control->Style(c.style);
            if (c.width)
                control->Width(c.width);
            if (c.height)
                control->Height(c.height);
            if (c.beginGroup)
                control->BeginGroup(true);
            if (c.spin)
                control->ShowSpinButtons(true);
            fillList(*control, c.list);
        }
    };

    for (const GroupRow& row : kFirstGroups)
        buildGroup(row);

    EditorContextMenu = &frame.ContextBars().Add(435, "Editor Kontext");
    for (const ContextRow& row : kContextButtons)
        EditorContextMenu->Add(xtpControlButton, row.id, text({ row.text }));
    // The submenu uses the id 8003 and text 215, the same pair as the order group on the edit tab.
    RibbonControl& order = EditorContextMenu->Add(xtpControlPopup, 8003, text({ 215 }));
    for (const ContextRow& row : kContextOrder)
        order.CommandBar().Add(xtpControlButton, row.id, text({ row.text }));

    GalleryShapeItems = &BuildShapeGallery();
    // The handler holds a plain pointer to this form, so the store must not draw any more once the
    // form is gone.
    GalleryShapeItems->DrawItem = [this](GalleryDrawItem& draw) { GalleryShapeItems_DrawItem(draw); };

    RibbonGroup& galleries = TabDraw->AddGroup(text({ 245, "&" }), 333);
    RibbonControl& shapes = galleries.Controls().Add(xtpControlGallery, 334, "");
    shapes.Height(60);
    shapes.Items(GalleryShapeItems);
    GalleryShapeItems->ItemHeight(32);
    GalleryShapeItems->ItemWidth(32);

    // 336 is the id of this store, of both galleries that show it and of the icon loaded from
    // Forms32.ico. A command from either gallery arrives as 336.
    ItemsStyles = &frame.CreateItemStore(336);
    ItemsStyles->ItemWidth(72);
    ItemsStyles->ItemHeight(56);
    for (int32_t run = 0; run < kClipArtRuns; ++run) {
        // The check keeps the index inside the four labels. Run 2 gets label 601 and the items 33
        // to 48, since 2 * 16 + 1 is 33; runs 4 and 5 get items without a label.
        if (run < static_cast<int32_t>(std::size(kClipArtLabels)))
            ItemsStyles->AddLabel(text({ kClipArtLabels[run] }));
        for (int32_t i = 1; i <= kClipArtRun; ++i)
            ItemsStyles->AddItem(run * kClipArtRun + i, "");
    }
    // Set before the pictures are loaded, so that it is already in force when they are read.
    ItemsStyles->Icons().MaskColor(kMagenta);
    for (int32_t run = 0; run < kClipArtRuns; ++run) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= kClipArtRun; ++i)
            ids.push_back(run * kClipArtRun + i);
        // One file holds the 16 pictures of a run and hands them to the ids in order. File names
        // count from 1 and runs from 0, so run 2 reads Forms_3.png for the items 33 to 48.
        ItemsStyles->Icons().LoadPicture(folder + "/res/Forms_" + std::to_string(run + 1) + ".png", ids, 0);
    }
    RibbonControl& clipArt = galleries.Controls().Add(xtpControlGallery, 336, text({ 401 }));
    clipArt.Width(235);
    clipArt.Items(ItemsStyles);
    CommandBar& styles = frame.AddCommandBar("Styles", 5);
    clipArt.DropDownBar(&styles);
    // The popup shows the same store in a larger gallery, so items and images exist once and a
    // change to the store shows in both.
    RibbonControl& popupGallery = styles.Add(xtpControlGallery, 336, text({ 401 }));
    popupGallery.Width(307);
    popupGallery.Height(170);
    popupGallery.Items(ItemsStyles);

    // Comes after the galleries, so on the draw tab the line group is added behind them.
    for (const GroupRow& row : kLaterGroups)
        buildGroup(row);

    // The layout is worked out again now that the groups and controls exist; the earlier call saw
    // an empty bar.
    frame.RecalcLayout();
    TabDraw->Selected(true);
}
