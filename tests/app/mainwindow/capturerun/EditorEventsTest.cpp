// The editor page's answers to its canvas and ribbon: the mirror of the
// selected object, the Delete key, the context bar, the controls shown from
// the mirror and their changes applied to the canvas, the layout, and a
// project opened by link-execute.
#include "CaptureRunFixture.h"

#include "app/canvas/MorvDraw.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/core/Convert.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/RibbonControls.h"
#include "platform/ribbon/RibbonTabs.h"
#include "tests/support/TempDir.h"

#include <filesystem>

namespace fs = std::filesystem;
using platform::ribbon::RibbonControl;

namespace {

// What the canvas reports of a selection, in ObjSelected's order.
struct Report {
    // The defaults stand for a selected rectangle, since index 0 counts as a selection and -1 as
    // none. A test overrides just the fields it is about. Left, top, width and height differ from
    // one another, so a value copied into the wrong field shows.
    int32_t ObjType = KindRectangle, Index = 0;
    float ObjLeft = 10, ObjTop = 20, ObjWidth = 30, ObjHeight = 40, ObjAngle = 0;
    int32_t ObjFillColor = 0x00FF00, ObjFillStyle = 0, ObjBorderColor = 0x0000FF, ObjBorderWidth = 3;
    float ObjAspect = 0;
    std::string ObjFontName = "Verdana";
    float ObjFontSize = 14;
    // Underline is true here although the mirror test expects false. With false as the default,
    // that test could not tell a skipped copy from a copied one.
    bool ObjFontBold = true, ObjFontItalic = true, ObjFontUnderline = true, ObjFontStrikethru = true;
    std::string ObjText = "t";
    int32_t ObjTextAlign = 1, ObjPointQty = 3;
    platform::ole::Picture objPic;
    bool ObjLocked = true;
    int32_t OBJStyle = 2, ObjFillColor2 = 0xFF0000;
    float ObjGradientAngle = 45;
    int32_t ObjTransparenzLevel = 128, ObjEdir = 0;
    float Posx1 = 1, Posy1 = 2, Posx2 = 3, Posy2 = 4, Posx3 = 5, Posy3 = 6;
    bool AddShadow = true;
    int32_t ShadowColor = 0x808080;
    int16_t ShadowIntens = 50, ShadowX = 4, ShadowY = 5;
};

// Runs the loaded main window with its real canvas. Tests either raise the canvas's events
// themselves or act on canvas and ribbon, then read the window's mirror, tabs and controls.
class EditorEventsTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        // The context bar's hook becomes a counter, so a right click can be checked by number and
        // no menu has to be closed.
        main.ShowEditorContextMenu = [this] { ++contextMenus; };
    }
    // The cast is to a reference, so a canvas of another type throws std::bad_cast instead of
    // handing the test a null pointer.
    MorvDraw& canvas() { return dynamic_cast<MorvDraw&>(*main.Draw); }
    // Takes its own copy, so a temporary such as Report {} can be passed and the caller's report
    // stays as it was. The arguments go by position and many share a type: two swapped numbers
    // would still compile.
    void raise(Report r)
    {
        canvas().ObjSelected(r.ObjType, r.Index, r.ObjLeft, r.ObjTop, r.ObjWidth, r.ObjHeight, r.ObjAngle,
            r.ObjFillColor, r.ObjFillStyle, r.ObjBorderColor, r.ObjBorderWidth, r.ObjAspect, r.ObjFontName,
            r.ObjFontSize, r.ObjFontBold, r.ObjFontItalic, r.ObjFontUnderline, r.ObjFontStrikethru, r.ObjText,
            r.ObjTextAlign, r.ObjPointQty, r.objPic, r.ObjLocked, r.OBJStyle, r.ObjFillColor2,
            r.ObjGradientAngle, r.ObjTransparenzLevel, r.ObjEdir, r.Posx1, r.Posy1, r.Posx2, r.Posy2, r.Posx3,
            r.Posy3, r.AddShadow, r.ShadowColor, r.ShadowIntens, r.ShadowX, r.ShadowY);
    }
    RibbonControl& control(int32_t id)
    {
        RibbonControl* c = main.RibbonEdit->findControl(id);
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
    // The user types into a field (or picks in a list): the ribbon notifies.
    void notify(RibbonControl& c)
    {
        bool handled = false;
        main.RibbonEdit->ControlNotify(c, 0, 0, handled);
    }
    // A rectangle placed at once: the current and only selected object.
    void addRectangle()
    {
        CanvasObject o;
        o.tObjectType = KindRectangle;
        // The typing test starts from these numbers and names them again in its first rows. A
        // change here has to be made there too.
        o.tLeft = 50, o.tTop = 60, o.TWidth = 70, o.THeight = 80, o.TAngle = 5;
        canvas().AddObject(o);
    }
    int contextMenus = 0;
};

// The four reports build on one another: each part checks the mirror against what the report
// before it left there, so their order matters.
TEST_F(EditorEventsTest, ASelectionFillsTheMirrorAsTheCanvasReportsIt)
{
    // A copy, not a reference, so it still holds the old values once the report has been raised.
    const SelectedObjectMirror before = main.ObjectMirror;
    main.EditorChanged = false;
    Report nothing;
    nothing.Index = -1;
    raise(nothing);
    EXPECT_FALSE(main.EditorChanged) << "nothing selected";
    EXPECT_EQ(main.ObjectMirror.BorderColor, before.BorderColor);
    EXPECT_EQ(main.ObjectMirror.FontName, before.FontName);

    // The background colour is no part of the report; the handler asks the canvas for it. It
    // therefore has to be set before the selection is raised.
    canvas().BackColor(0x123456);
    Report r;
    r.ObjLeft = -1;
    // Two halves are needed to pin the rounding down: 12.5 becomes 12 and 13.5 becomes 14.
    // Rounding halves up would give 13 for the first, cutting off would give 13 for the second.
    // The angle shows the same below zero, where -2.5 becomes -2.
    r.ObjTop = 12.5;
    r.ObjWidth = 13.5;
    r.ObjHeight = 7.4f;
    r.ObjAngle = -2.5;
    r.ObjGradientAngle = 44.5;
    r.ObjFillStyle = 1;
    raise(r);
    // A reference this time: the checks after the later reports read the mirror as it then stands.
    const SelectedObjectMirror& m = main.ObjectMirror;
    EXPECT_TRUE(main.EditorChanged);
    // Numbers, colours and flags are all widened to int64_t, so one loop compares them and names
    // the field that differs. The values are copied while the table is built, which is why it
    // stands after the raise.
    const struct {
        const char* field;
        int64_t got, want;
    } fields[] = {
        { "BorderColor", m.BorderColor, 0x0000FF },
        { "FillColor", m.FillColor, 0x00FF00 },
        { "FillColor2", m.FillColor2, 0xFF0000 },
        { "ShadowColor", m.ShadowColor, 0x808080 },
        { "GradientAngle, halves to even", m.GradientAngle, 44 },
        { "TransparenzLevel", m.TransparenzLevel, 128 },
        { "ShadowX", m.ShadowX, 4 },
        { "ShadowY", m.ShadowY, 5 },
        { "CanvasBackColor, the canvas's", m.CanvasBackColor, 0x123456 },
        { "OutlineOnly, fill style 1", m.OutlineOnly, true },
        { "AddShadow", m.AddShadow, true },
        { "Locked", m.Locked, true },
        { "BorderWidth", m.BorderWidth, 3 },
        { "Style", m.Style, 2 },
        { "Left, -1 shows 0", m.Left, 0 },
        { "Top, halves to even", m.Top, 12 },
        { "Width, halves to even", m.Width, 14 },
        { "Height", m.Height, 7 },
        { "FontSize", static_cast<int64_t>(m.FontSize), 14 },
        { "FontBold", m.FontBold, true },
        { "FontItalic", m.FontItalic, true },
        { "FontUnderline is not copied", m.FontUnderline, false },
        { "Angle, halves to even", m.Angle, -2 },
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.got, f.want) << f.field;
    EXPECT_EQ(m.FontName, "Verdana");

    // An object without font: the size stays, an empty name is copied.
    Report noFont;
    noFont.ObjFontSize = 0;
    noFont.ObjFontName = "";
    noFont.ObjFillStyle = 0;
    raise(noFont);
    EXPECT_EQ(m.FontSize, 14);
    EXPECT_EQ(m.FontName, "");
    EXPECT_FALSE(m.OutlineOnly);

    // A value beyond an Integer ends the copy where it stands.
    main.EditorChanged = false;
    // This report differs from the one before it in border colour, left, top and font name. Which
    // of these arrive tells where the copy stopped: border colour 7 does, while top 99 and
    // "Courier" do not.
    Report tooFar;
    tooFar.ObjBorderColor = 7;
    // An Integer here has 16 bits and ends at 32767, so 40000 cannot be stored. The mirror keeps
    // the 10 of the report before.
    tooFar.ObjLeft = 40000;
    tooFar.ObjTop = 99;
    tooFar.ObjFontName = "Courier";
    raise(tooFar);
    // The flag is set although the copy breaks off, and the failure does not reach the caller:
    // raise returns normally.
    EXPECT_TRUE(main.EditorChanged);
    EXPECT_EQ(m.BorderColor, 7) << "copied before the failing field";
    EXPECT_EQ(m.Style, 2);
    EXPECT_EQ(m.Left, 10) << "the failing field keeps its value";
    EXPECT_EQ(m.Top, 20) << "fields after it keep theirs";
    EXPECT_EQ(m.FontName, "");
}

// The tab's visibility follows the type of the selected object. Three ways of leaving the text
// object are tried: to a rectangle, to no selection, and with another tab in front.
TEST_F(EditorEventsTest, TheTextTabShowsForATextObjectAndHandsOverToTheFillTab)
{
    Report text;
    text.ObjType = KindText;
    raise(text);
    // Asserted, because the next step selects this tab; without it in view the hand-over to the
    // fill tab would prove nothing.
    ASSERT_TRUE(main.TabText->Visible());
    main.TabText->Selected(true);
    raise(Report {});
    EXPECT_FALSE(main.TabText->Visible()) << "a rectangle has no text";
    EXPECT_TRUE(main.TabFill->Selected()) << "the fill tab takes the text tab's place";

    raise(text);
    main.TabText->Selected(true);
    Report nothing;
    nothing.Index = -1;
    raise(nothing);
    EXPECT_FALSE(main.TabText->Visible());
    EXPECT_TRUE(main.TabFill->Selected());

    // The fill tab is chosen only when the hidden tab was the selected one. Here the text tab
    // comes and goes behind the draw tab, and the user's place is kept.
    main.TabDraw->Selected(true);
    raise(text);
    raise(Report {});
    EXPECT_TRUE(main.TabDraw->Selected()) << "another tab stays selected";
}

TEST_F(EditorEventsTest, DeleteRemovesTheSelectionARightClickShowsTheContextBarAndAClickHidesTheGrid)
{
    addRectangle();
    ASSERT_EQ(canvas().ObjectQty(), 1);
    // Codes that must leave the object alone are tried first, while there is still one to lose.
    // Only then does 46 remove it.
    for (int16_t key : { int16_t(45), int16_t(8), int16_t(110) }) {
        int16_t shift = 0;
        canvas().KeyDown(key, shift);
        EXPECT_EQ(canvas().ObjectQty(), 1) << key;
    }
    int16_t del = 46, shift = 0;
    canvas().KeyDown(del, shift);
    EXPECT_EQ(canvas().ObjectQty(), 0);

    float x = 5, y = 5;
    // The canvas is empty by now, so these presses also show that the context bar needs no
    // selected object. Buttons 1 and 4 leave the count at 0, so the 1 that follows comes from
    // button 2 alone.
    for (int16_t button : { int16_t(1), int16_t(4) }) {
        canvas().MouseDown(button, shift, x, y);
        EXPECT_EQ(contextMenus, 0) << button;
    }
    int16_t right = 2;
    canvas().MouseDown(right, shift, x, y);
    EXPECT_EQ(contextMenus, 1);

    // The grid is switched on first, so finding it off afterwards is the click's doing.
    canvas().ShowGrid(true);
    canvas().Click();
    EXPECT_FALSE(canvas().ShowGrid());
}

// The size reaches the mirror on two ways: through the canvas's width and height properties, and
// through the resize event raised directly.
TEST_F(EditorEventsTest, TheMirrorFollowsTheCanvasSize)
{
    canvas().CanvasWidth(1200);
    canvas().CanvasHeight(900);
    EXPECT_EQ(main.ObjectMirror.CanvasWidth, 1200);
    EXPECT_EQ(main.ObjectMirror.CanvasHeight, 900);
    // The event passes the height first, then the width. The two halves round in different
    // directions, 300.5 down to 300 and 401.5 up to 402, so swapped values would show as well.
    float h = 300.5, w = 401.5;
    canvas().CanvasResize(h, w);
    EXPECT_EQ(main.ObjectMirror.CanvasHeight, 300) << "halves to even";
    EXPECT_EQ(main.ObjectMirror.CanvasWidth, 402);
}

// This is the way from the mirror to the ribbon. The test fills the mirror by hand, with no
// selection on the canvas, and calls the update handler for each control in turn.
TEST_F(EditorEventsTest, EachControlShowsItsFieldOfTheMirror)
{
    SelectedObjectMirror& m = main.ObjectMirror;
    m.BorderColor = 0x010203;
    m.FillColor = 0x040506;
    m.FillColor2 = 0x070809;
    m.ShadowColor = 0x0A0B0C;
    m.CanvasBackColor = 0x0D0E0F;
    m.GradientAngle = 90;
    m.TransparenzLevel = 200;
    m.OutlineOnly = true;
    m.Locked = true;
    m.AddShadow = true;
    m.FontBold = true;
    m.FontItalic = true;
    m.BorderWidth = 3;
    m.Style = 2;
    m.CanvasWidth = 1024;
    m.CanvasHeight = 768;
    m.FontName = "Courier New";
    // A fraction, so a size cut to a whole number would be noticed. The expected text comes from
    // formatDouble, so the test does not fix how the decimal is written.
    m.FontSize = 10.5;
    m.Left = 11, m.Top = 12, m.Width = 13, m.Height = 14, m.Angle = -15, m.ShadowX = 6, m.ShadowY = 7;
    // Each of these turns one property of a control into text. Buttons, colours, lists and sliders
    // can then share one table with a single column of expected values.
    const auto color = [](RibbonControl& c) { return std::to_string(c.Color()); };
    const auto checked = [](RibbonControl& c) { return std::to_string(c.Checked()); };
    const auto listIndex = [](RibbonControl& c) { return std::to_string(c.ListIndex()); };
    const auto text = [](RibbonControl& c) { return c.Text(); };
    // The range is part of the text because the handler has to supply it together with the
    // position: a gradient angle of 90 reads "0..255 90".
    const auto slider = [](RibbonControl& c) {
        return std::to_string(c.Min()) + ".." + std::to_string(c.Max()) + " " + std::to_string(c.Pos());
    };
    const struct {
        int32_t id;
        std::function<std::string(RibbonControl&)> shown;
        std::string want;
    } rows[] = {
        { 6017, color, std::to_string(0x010203) },
        { 6019, color, std::to_string(0x040506) },
        { 6020, color, std::to_string(0x070809) },
        { 6050, color, std::to_string(0x0A0B0C) },
        { 6059, color, std::to_string(0x0D0E0F) },
        { 6021, slider, "0..255 90" },
        { 6022, slider, "0..255 200" },
        { 6023, checked, "1" },
        { 6024, checked, "1" },
        { 6049, checked, "1" },
        { 6035, checked, "1" },
        { 6036, checked, "1" },
        { 6026, listIndex, "3" },
        { 6054, listIndex, "2" },
        { 6057, listIndex, "1024" },
        { 6058, listIndex, "768" },
        { 6029, text, "Courier New" },
        { 6034, text, platform::core::formatDouble(10.5) },
        { 6030, text, "11" },
        { 6031, text, "12" },
        { 6032, text, "13" },
        { 6033, text, "14" },
        { 6039, text, "-15" },
        { 6055, text, "6" },
        { 6056, text, "7" },
    };
    for (const auto& row : rows) {
        RibbonControl& c = control(row.id);
        main.UpdateEditorCommandState(c);
        EXPECT_EQ(row.shown(c), row.want) << row.id;
    }
    // The "none" values of the font fields show the canvas's defaults.
    m.FontName = "-1";
    m.FontSize = -1;
    main.UpdateEditorCommandState(control(6029));
    main.UpdateEditorCommandState(control(6034));
    EXPECT_EQ(control(6029).Text(), "Arial");
    EXPECT_EQ(control(6034).Text(), "8");
    // A control of no row keeps its state, and the mirror stays.
    RibbonControl& cut = control(6043);
    // Checked beforehand, so a handler that reset controls it does not know would be caught.
    cut.Checked(true);
    main.UpdateEditorCommandState(cut);
    EXPECT_TRUE(cut.Checked());
    EXPECT_EQ(m.FontName, "-1");
    // The ribbon's own pass reaches the handler.
    m.BorderColor = 0x111111;
    main.RibbonEdit->UpdateControls();
    // The ribbon's update need not be finished when UpdateControls returns, so the colour is
    // polled for. The check after it decides the test, since the result of the wait is not used.
    capsilo::test::waitFor([&] { return control(6017).Color() == 0x111111; }, 1000);
    EXPECT_EQ(control(6017).Color(), 0x111111);
}

TEST_F(EditorEventsTest, ATypedValueChangesItsFieldOfTheSelectedObjectsOnly)
{
    addRectangle();
    // Refers to the canvas's own record, so each check below reads the object as the last typed
    // value left it.
    const ObjectRecord& o = canvas().objects()[0];
    // Each row gives the whole geometry after the typing, so a change to a neighbouring field
    // shows too. The rows add up: once "12" has set the left edge, every later row expects 12.
    // Text that is no number, "12a", "" or "x", leaves the object as the row before had it.
    const struct {
        int32_t id;
        const char* typed;
        float left, top, width, height, angle;
    } cases[] = {
        { 6030, "12a", 50, 60, 70, 80, 5 },
        { 6030, "", 50, 60, 70, 80, 5 },
        { 6030, "12", 12, 60, 70, 80, 5 },
        { 6031, "13", 12, 13, 70, 80, 5 },
        { 6032, "140", 12, 13, 140, 80, 5 },
        { 6033, "150", 12, 13, 140, 150, 5 },
        { 6039, "30", 12, 13, 140, 150, 30 },
        { 6039, "x", 12, 13, 140, 150, 30 },
    };
    for (const auto& c : cases) {
        RibbonControl& field = control(c.id);
        // The text has to be in the field before the notification, which carries no value of its
        // own; the handler reads it from the control.
        field.Text(c.typed);
        notify(field);
        EXPECT_EQ(o.Left, c.left) << c.id << " " << c.typed;
        EXPECT_EQ(o.Top, c.top) << c.id << " " << c.typed;
        EXPECT_EQ(o.Width, c.width) << c.id << " " << c.typed;
        EXPECT_EQ(o.Height, c.height) << c.id << " " << c.typed;
        EXPECT_EQ(o.Angle, c.angle) << c.id << " " << c.typed;
    }
    // The full circle: the ribbon changes the object, the canvas reports it, and the handler
    // copies the report into the mirror.
    EXPECT_EQ(main.ObjectMirror.Left, 12) << "the canvas reports the change";

    // The lists give their position, untested.
    RibbonControl& width = control(6057);
    // The position in the list is the size itself, so entry 1600 means a canvas 1600 wide and no
    // table translates between them.
    width.ListIndex(1600);
    notify(width);
    RibbonControl& height = control(6058);
    height.ListIndex(1200);
    notify(height);
    EXPECT_EQ(canvas().CanvasWidth(), 1600);
    EXPECT_EQ(canvas().CanvasHeight(), 1200);
    EXPECT_EQ(main.ObjectMirror.CanvasWidth, 1600);
    main.UpdateEditorCommandState(width);
    EXPECT_EQ(width.ListIndex(), 1600) << "shown again from the mirror";

    // Another control changes nothing.
    RibbonControl& shadowX = control(6055);
    shadowX.Text("9");
    notify(shadowX);
    // addRectangle sets no shadow offset, so 2 is what the object was created with; the typed 9
    // has not reached it.
    EXPECT_EQ(o.ShadowX, 2);
}

TEST_F(EditorEventsTest, TheEditorRibbonsResizePlacesTheCanvasAndTheTitleRow)
{
    // All sizes are set before the resize is raised, because the handler works from what it finds
    // at that moment.
    main.Width(15000);
    main.Tab1(1).Height(8000);
    // The two widths differ on purpose. Each button lies 450 + 30 = 480 to the left of the one
    // before; a step taken from the neighbour's 300 would be 330.
    main.BPreview->Width(450);
    main.BÜbersicht->Width(300);
    main.RibbonEdit->Resize();
    EXPECT_EQ(canvas().Top(), 1680);
    EXPECT_EQ(canvas().Left(), 0);
    // The height gives up the same 1680 that the top edge takes, so the canvas ends at the lower
    // edge of the tab.
    EXPECT_EQ(canvas().Height(), main.Tab1(1).ScaleHeight() - 1680);
    EXPECT_EQ(canvas().Width(), main.Tab1(1).Width());
    EXPECT_EQ(main.BPreview->Left(), main.ScaleWidth() - 450 - 30);
    EXPECT_EQ(main.BÜbersicht->Left(), main.BPreview->Left() - 480);
    EXPECT_EQ(main.BSaveMakro->Left(), main.BÜbersicht->Left() - 480) << "BPreview's width is the step";
    EXPECT_EQ(main.BMakroDelete->Left(), main.BSaveMakro->Left() - 480);
    EXPECT_EQ(main.btnNewMakro->Left(), main.BMakroDelete->Left() - 480);
}

// Prepares a project file holding two rectangles, then an empty canvas in the capture view, so
// that an opened project is visible in the object count, the file name and the view.
class LinkExecuteTest : public EditorEventsTest {
protected:
    void SetUp() override
    {
        EditorEventsTest::SetUp();
        // The folder name holds a space, the case in which a sender puts the path in quotes.
        fs::create_directories(folder.path() / "two words");
        project = (folder.path() / "two words" / "p.cxp").string();
        addRectangle();
        addRectangle();
        canvas().SaveProjects(project);
        // Emptied after saving, so two objects on the canvas can only have come out of the file.
        canvas().NewProject();
        main.ShowCaptureView();
    }
    // Checks the opened project and then puts everything back: empty canvas, capture view, no file
    // name. Without that the next form of the path would pass on the result of the one before.
    void expectOpened(const std::string& what)
    {
        EXPECT_EQ(canvas().ObjectQty(), 2) << what;
        EXPECT_EQ(main.ProjectFileName, project) << what;
        EXPECT_TRUE(main.Tab1(1).Visible()) << what;
        EXPECT_FALSE(main.Tab1(0).Visible()) << what;
        EXPECT_FALSE(main.btnNewMakro->Visible()) << what;
        canvas().NewProject();
        main.ShowCaptureView();
        main.ProjectFileName.clear();
    }
    capsilo::test::TempDir folder;
    std::string project;
    int16_t cancel = 0;
};

TEST_F(LinkExecuteTest, APathInQuotesOrWithoutOpensTheProjectInTheEditorView)
{
    main.Form_LinkExecute(project, cancel);
    expectOpened("without quotes");
    main.Form_LinkExecute("\"" + project + "\"", cancel);
    expectOpened("in quotes");
    // The first argument is the folder a relative path starts from, the second the command as
    // sent. The quotes come off before the two are joined, or the path could not equal the
    // project's.
    main.LinkExecuteRequest(folder.path().string(), "\"two words/p.cxp\"");
    expectOpened("relative, in quotes, from another start");
    main.LinkExecuteRequest((folder.path() / "two words").string(), "p.cxp");
    expectOpened("relative to the sender's folder");
    main.LinkExecuteRequest("/elsewhere", project);
    expectOpened("absolute, whatever the folder");
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(errorWindow.Visible());
}

TEST_F(LinkExecuteTest, AQuoteOnOneSideIsPartOfThePathAndTheFailureIsReported)
{
    // Read before the failing commands and compared at the end: a failed open must leave this
    // caption as it was.
    const std::string label = platform::core::CStr(main.LAufnahme->getProperty("Caption"));
    // Quotes are taken off only as a pair. With one on a single side the path names no existing
    // file, so the open fails.
    for (const std::string& command : { "\"" + project, project + "\"" }) {
        // Closed before each command, so a visible window belongs to this round and not to the
        // last one.
        errorWindow.Unload();
        main.Form_LinkExecute(command, cancel);
        ASSERT_TRUE(errorWindow.Visible()) << command;
        std::string report = errorWindow.TError->Text();
        // The report ends its lines with carriage return and line feed. Dropping the former lets
        // the search text use plain line feeds.
        std::erase(report, '\r');
        EXPECT_NE(report.find("\nSource:CX Link Execute\nLocation:0\n"), std::string::npos) << report;
        EXPECT_EQ(canvas().ObjectQty(), 0) << command;
        EXPECT_EQ(main.ProjectFileName, "") << command;
        EXPECT_TRUE(main.Tab1(0).Visible()) << "the view stays: " << command;
    }
    EXPECT_EQ(platform::core::CStr(main.LAufnahme->getProperty("Caption")), label);
}

} // namespace
