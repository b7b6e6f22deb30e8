/*
 * Connects the editor's ribbon and canvas events to the window and answers them. Once
 * connectEditorView has installed the handlers, the canvas reports a selection to
 * Draw_ObjSelected, which copies its values into ObjectMirror; the ribbon's controls are refreshed
 * from those fields, and toggles and pasting start from them. A new canvas size enters the same
 * mirror. Form_LinkExecute opens the project named by a command string, and LinkExecuteRequest
 * first resolves a relative name against a folder.
 */
#include "app/canvas/MorvDraw.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModErrorReport.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/RibbonBar.h"
#include "platform/ribbon/RibbonTabs.h"

#include <filesystem>
#include <string>

using platform::core::Variant;

// Named, since the unity build puts this beside the other main-window files.
namespace editorevents {

constexpr int16_t kDeleteKey = 46;
constexpr int16_t kRightButton = 2;

// A command in double quotes stands for the text between them; one quoted on
// a side only is taken as it is.
std::string withoutQuotes(const std::string& command)
{
    // The size test comes first because a lone quote is both front and back, and an empty text has
    // neither.
    if (command.size() >= 2 && command.front() == '"' && command.back() == '"')
        return command.substr(1, command.size() - 2);
    return command;
}

// Rounded halves to even into an Integer; out of its range raises 6.
int16_t integer(float value)
{
    // For example 2.5 gives 2 and 3.5 gives 4, while 40000 raises.
    return platform::core::CInt(Variant(static_cast<double>(value)));
}
int16_t integer(int32_t value)
{
    return platform::core::CInt(Variant(value));
}

// The canvas reports -1 for a place or size it has not.
int16_t placeOrZero(float value)
{
    // The comparison is made before rounding, so only an exact -1 becomes 0; -0.6 still rounds to
    // -1.
    return value == -1 ? int16_t(0) : integer(value);
}

} // namespace editorevents

// The handlers capture this, so the window has to outlive them or replace them before it goes.
void FrmCapsilo::connectEditorView()
{
    RibbonEdit->Update
        = [this](platform::ribbon::RibbonControl& control) { UpdateEditorCommandState(control); };
    RibbonEdit->ControlNotify = [this](platform::ribbon::RibbonControl& control, int32_t code, int32_t data,
                                    bool& handled) { EditorControlChanged(control, code, data, handled); };
    RibbonEdit->Resize = [this] { LayoutEditorView(); };
    // Without a MorvDraw behind Draw the ribbon's handlers are already in place, and only the
    // canvas's own are left out.
    MorvDraw* canvas = DrawControl();
    if (!canvas)
        return;
    canvas->Click = [this] { Draw_Click(); };
    canvas->KeyDown = [this](int16_t& KeyCode, int16_t& Shift) { Draw_KeyDown(KeyCode, Shift); };
    canvas->MouseDown = [this](int16_t& Button, int16_t& Shift, float& X, float& Y) {
        Draw_MouseDown(Button, Shift, X, Y);
    };
    canvas->CanvasResize = [this](float& Height, float& Width) { Draw_CanvasResize(Height, Width); };
    canvas->ProjectOpended = [this] { Draw_ProjectOpended(); };
    // The pack hands the event's arguments on as lvalues, so they bind to the reference parameters
    // of Draw_ObjSelected without its long list being repeated here.
    canvas->ObjSelected = [this](auto&&... values) { Draw_ObjSelected(values...); };
}

void FrmCapsilo::Draw_Click()
{
    Draw->ShowGrid(false);
}

void FrmCapsilo::Draw_KeyDown(int16_t& KeyCode, int16_t&)
{
    if (KeyCode == editorevents::kDeleteKey)
        Draw->DeleteObj();
}

void FrmCapsilo::Draw_MouseDown(int16_t& Button, int16_t&, float&, float&)
{
    if (Button == editorevents::kRightButton)
        ShowEditorContextMenu();
}

void FrmCapsilo::Draw_CanvasResize(float& Height, float& Width)
{
    // Rounded to whole numbers, since the ribbon's two size lists take these fields as their list
    // index.
    ObjectMirror.CanvasHeight = platform::core::CLng(Variant(static_cast<double>(Height)));
    ObjectMirror.CanvasWidth = platform::core::CLng(Variant(static_cast<double>(Width)));
}

void FrmCapsilo::Draw_ProjectOpended()
{
    TResize->Enabled(true);
    Arrange_Makros();
}

void FrmCapsilo::hideTextTab()
{
    if (!TabText)
        return;
    // The selection moves to the fill tab before the text tab is hidden, so the bar is not left on
    // a tab that cannot be seen. Any other selected tab stays selected.
    if (EditRibbonBar && EditRibbonBar->SelectedTab() == TabText && TabFill)
        TabFill->Selected(true);
    TabText->Visible(false);
}

void FrmCapsilo::Draw_ObjSelected(int32_t& ObjType, int32_t& Index, float& ObjLeft, float& ObjTop,
    float& ObjWidth, float& ObjHeight, float& ObjAngle, int32_t& ObjFillColor, int32_t& ObjFillStyle,
    int32_t& ObjBorderColor, int32_t& ObjBorderWidth, float&, std::string& ObjFontName, float& ObjFontSize,
    bool& ObjFontBold, bool& ObjFontItalic, bool&, bool&, std::string&, int32_t&, int32_t&,
    platform::ole::Picture&, bool& ObjLocked, int32_t& OBJStyle, int32_t& ObjFillColor2,
    float& ObjGradientAngle, int32_t& ObjTransparenzLevel, int32_t&, float&, float&, float&, float&, float&,
    float&, bool& AddShadow, int32_t ShadowColor, int16_t, int16_t ShadowX, int16_t ShadowY)
{
    using namespace editorevents;
    SelectedObjectMirror& m = ObjectMirror;
    // A value that does not fit ends the copy; what was copied stays.
    platform::core::resumeNext([&] {
        // An index of -1 brings no object. The mirror keeps its former values, so a new shape
        // still takes the colours last in use.
        if (Index == -1) {
            hideTextTab();
            return;
        }
        if (ObjType == KindText) {
            if (TabText)
                TabText->Visible(true);
        } else {
            hideTextTab();
        }
        // Set before the conversions below, so it stands even when one of them ends the copy.
        EditorChanged = true;
        m.BorderColor = ObjBorderColor;
        m.FillColor = ObjFillColor;
        m.FillColor2 = ObjFillColor2;
        m.ShadowColor = ShadowColor;
        m.GradientAngle = platform::core::CLng(Variant(static_cast<double>(ObjGradientAngle)));
        m.TransparenzLevel = ObjTransparenzLevel;
        m.ShadowX = ShadowX;
        m.ShadowY = ShadowY;
        m.CanvasBackColor = Draw->BackColor();
        // Style 1 alone counts as outline; the toggle command sends the same 1 back when the flag
        // is switched on.
        m.OutlineOnly = ObjFillStyle == 1;
        m.AddShadow = AddShadow;
        m.Locked = ObjLocked;
        // The order of these lines decides what survives a failure: a border width of 40000 raises
        // here, so style, place, size, font and angle keep the values of the object before, while
        // the colours above are already new.
        m.BorderWidth = integer(ObjBorderWidth);
        m.Style = integer(OBJStyle);
        m.Left = placeOrZero(ObjLeft);
        m.Top = placeOrZero(ObjTop);
        m.Width = placeOrZero(ObjWidth);
        m.Height = placeOrZero(ObjHeight);
        m.FontName = ObjFontName;
        // A size of 0 or less leaves the former one in place, which the text tool uses for its
        // next object.
        if (ObjFontSize > 0)
            m.FontSize = ObjFontSize;
        m.FontBold = ObjFontBold;
        m.FontItalic = ObjFontItalic;
        m.Angle = integer(ObjAngle);
    });
}

void FrmCapsilo::Form_LinkExecute(std::string CmdStr, int16_t&)
{
    try {
        const std::string path = editorevents::withoutQuotes(CmdStr);
        MorvDraw* canvas = DrawControl();
        if (!canvas)
            return;
        // A project the canvas could not read keeps the drawing; it does not
        // become the project a save would overwrite.
        if (!canvas->OpenProjects(path))
            return;
        canvas->Resize_Canvas();
        ProjectFileName = path;
        showView(1);
    } catch (const platform::core::VbError& e) {
        // The error has to be in Err before the procedure's name is added to its source, and the
        // report comes last. Exceptions other than VbError pass on to the caller.
        platform::core::Err().set(e);
        platform::core::Err().Source += ModErrorChain::SourceBlock("CX Link Execute", 0);
        ModErrorReport::ShowErrorReport(errorWindow_);
    }
}

void FrmCapsilo::LinkExecuteRequest(const std::string& folder, const std::string& argument)
{
    // Quotes come off before the path is tested, because a leading quote would make an absolute
    // path look relative.
    std::string path = editorevents::withoutQuotes(argument);
    // An empty argument also counts as relative, and joining it would yield the folder itself, so
    // it is passed on empty. Folder /home/a with ../b/x gives /home/b/x.
    if (!path.empty() && std::filesystem::path(path).is_relative())
        path = (std::filesystem::path(folder) / path).lexically_normal().string();
    int16_t cancel = 0;
    Form_LinkExecute(path, cancel);
}
