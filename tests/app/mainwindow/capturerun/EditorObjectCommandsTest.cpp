// The editor's commands that arrange the drawing and change the look of the
// selected objects: their calls and argument lists on a recording canvas,
// and a few of them on the real canvas.
#include "CaptureRunFixture.h"
#include "tests/support/RecordedColorDialog.h"
#include "tests/support/RecordedEditorCanvas.h"

#include "app/canvas/MorvDraw.h"
#include "app/canvas/ObjectChanges.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/RibbonControls.h"
#include "platform/ribbon/RibbonTabs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using platform::ribbon::RibbonControl;
using platform::ribbon::xtpControlButton;

namespace {

// One decimal is enough to tell the values used here apart: -1 becomes "-1.0" and 200 becomes
// "200.0". Singles that round to the same tenth compare as equal in these tests.
std::string single(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}
std::string whole(int32_t v)
{
    return std::to_string(v);
}

// ModifyObject's 43 arguments in their order, Singles with one decimal, the
// picture as "none" or "picture".
std::vector<std::string> argumentsOf(const ObjectChanges& o)
{
    // The order here gives every position in the tests its meaning, because results are compared
    // by index and not by name. Counted from 1, tFillColor is 6, tBorderColor is 8, tLocked is 29
    // and TShadowY is 43. A field inserted or moved here shifts the positions in all the tables
    // below and in kUnchanged.
    return { single(o.tTop), single(o.tLeft), single(o.THeight), single(o.TWidth), single(o.TAngle),
        whole(o.tFillColor), whole(o.tFillStyle), whole(o.tBorderColor), whole(o.tBorderWidth),
        o.tPicture ? "picture" : "none", o.tFontName, whole(o.tFontSize), whole(o.tFontBold),
        whole(o.tFontItalic), whole(o.tFontUnderline), whole(o.tFontStrikethru), o.tText, whole(o.tTextAlign),
        whole(o.tPointQty), single(o.tPosX0), single(o.tPosY0), single(o.tPosX1), single(o.tPosY1),
        single(o.tPosX2), single(o.tPosY2), single(o.tPosX3), single(o.tPosY3), whole(o.tGroupMember),
        whole(o.tLocked), whole(o.tRounded), o.tNumber, whole(o.tStyle), whole(o.tFillColor2),
        whole(o.tTextColor), single(o.tGradientAngle), whole(o.tTransparenzlevel), whole(o.tEdir),
        whole(o.tRadius), whole(o.tShadow), whole(o.tShadowColor), whole(o.tShadowIntens), whole(o.TShadowX),
        whole(o.TShadowY) };
}

// The unchanged markers: -1.0 for Singles, -1 for whole numbers, nothing
// for the picture, empty texts and "-1" for tNumber.
const std::vector<std::string> kUnchanged
    = { "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1", "-1", "-1", "-1", "none", "", "-1", "-1", "-1", "-1",
          "-1", "", "-1", "-1", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1", "-1",
          "-1", "-1", "-1", "-1", "-1", "-1.0", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1" };

class EditorCommands : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        // The real canvas is kept before the recording one takes its place, so that a derived
        // fixture can put it back. This has to follow Load, so that the pointer kept is the one
        // the loaded window uses.
        realCanvas = main.Draw;
        main.Draw = &recorded;
        main.BackColorDialog = &colours;
    }
    void run(RibbonControl& control) { main.ExecuteEditorCommand(control); }
    void run(int32_t id)
    {
        // A bare button without colour, text or entries. That is enough for commands that take
        // their input from the mirror, the canvas or the dialog and not from the control.
        RibbonControl control(xtpControlButton, id, "", nullptr);
        run(control);
    }
    // A combo box whose chosen entry was added at position.
    static void choose(RibbonControl& box, int32_t position, const std::string& text)
    {
        // Position and text are given separately so that a test can make them differ. With "4 pt"
        // at position 4, an expected "4" shows that the command reads the position and not the
        // text.
        box.AddItem(text, position);
        box.ListIndex(position);
    }

    // What main.Draw pointed to after loading. It is only borrowed here, nothing in the fixture
    // deletes it.
    EditorCanvas* realCanvas = nullptr;
    RecordedEditorCanvas recorded;
    RecordedColorDialog colours;
};

// One row of the look commands: which control is sent, how it is filled first, and which single
// argument must then differ from the unchanged markers. The value is text in the form argumentsOf
// writes, so a Single needs its decimal, as in "200.0".
struct ArgumentCase {
    const char* shows;
    int32_t id;
    // Null for commands that need nothing from the control, such as the toggles.
    std::function<void(RibbonControl&)> prepare;
    // 1-based, as the argument list counts.
    size_t position;
    std::string value;
};

} // namespace

TEST_F(EditorCommands, EachLookCommandPassesItsOneArgumentAndTheUnchangedMarkersBeforeIt)
{
    // Checked before the rows, because each row's expectation starts as a copy of kUnchanged. If a
    // default were different, every row would fail for a reason that has nothing to do with its
    // command.
    ASSERT_EQ(argumentsOf(ObjectChanges {}), kUnchanged) << "the declared defaults are the unchanged markers";
    const std::vector<ArgumentCase> cases = {
        { "line colour", 6017, [](RibbonControl& c) { c.Color(0x123456); }, 8, whole(0x123456) },
        { "fill colour", 6019, [](RibbonControl& c) { c.Color(0x00FF00); }, 6, whole(0x00FF00) },
        { "second fill colour", 6020, [](RibbonControl& c) { c.Color(0xFF0000); }, 33, whole(0xFF0000) },
        { "gradient angle from the slider", 6021,
            [](RibbonControl& c) {
                // The slider's position is passed on as it stands: 200 of 255 arrives as an angle
                // of 200.0 and is not scaled to a full circle.
                c.Max(255);
                c.Pos(200);
            },
            35, "200.0" },
        { "transparency from the slider", 6022,
            [](RibbonControl& c) {
                // Here too the position goes through unscaled, but as a whole number: 128 arrives
                // as "128", not as half or as a percentage.
                c.Max(255);
                c.Pos(128);
            },
            36, "128" },
        { "outline only, the mirror filled", 6023, nullptr, 7, "1" },
        { "line width by the chosen position", 6026, [](RibbonControl& c) { choose(c, 4, "4 pt"); }, 9, "4" },
        { "font name", 6029, [](RibbonControl& c) { c.Text("Courier New"); }, 11, "Courier New" },
        { "font size from its text", 6034, [](RibbonControl& c) { c.Text("18"); }, 12, "18" },
        { "bold, the mirror plain", 6035, nullptr, 13, "1" },
        { "italic, the mirror plain", 6036, nullptr, 14, "1" },
        { "shadow on, the mirror without", 6049, nullptr, 39, "1" },
        { "shadow colour", 6050, [](RibbonControl& c) { c.Color(0x404040); }, 40, whole(0x404040) },
        { "line style by the chosen position", 6054, [](RibbonControl& c) { choose(c, 2, "dots"); }, 32,
            "2" },
        { "shadow offset X", 6055, [](RibbonControl& c) { c.Text("3"); }, 42, "3" },
        { "shadow offset Y, X left as it was", 6056, [](RibbonControl& c) { c.Text("-4"); }, 43, "-4" },
        { "lock, the mirror unlocked", 6024, nullptr, 29, "1" },
    };
    for (const ArgumentCase& row : cases) {
        SCOPED_TRACE(row.shows);
        // A fresh mirror for each row, so that every toggle starts from off and gives "1", and
        // nothing stored by an earlier row, such as a shadow offset, reaches the next one.
        main.ObjectMirror = SelectedObjectMirror {};
        recorded.modified.clear();
        RibbonControl control(xtpControlButton, row.id, "", nullptr);
        // Calling an empty std::function throws, so rows with a null prepare must skip this step.
        if (row.prepare)
            row.prepare(control);
        run(control);
        // Stops the test on any other count, since modified[0] is read below. It also catches a
        // command that splits its change into several calls.
        ASSERT_EQ(recorded.modified.size(), 1u) << "one ModifyObject";
        std::vector<std::string> expected = kUnchanged;
        // The table counts from 1 and the vector from 0. For the line colour, position 8 becomes
        // index 7, and 0x123456 is expected there as "1193046".
        expected[row.position - 1] = row.value;
        // All 43 arguments are compared, so a command that also passes a second value, for
        // instance the current font with the bold flag, fails as well.
        EXPECT_EQ(argumentsOf(recorded.modified[0]), expected);
    }
}

// Each toggle runs twice. The command takes the new state from the mirror, passes it to the canvas
// and stores it back, which is why the second run gives the opposite value without any report from
// the canvas.
TEST_F(EditorCommands, TogglesFollowTheMirrorAndFlipIt)
{
    struct Toggle {
        int32_t id;
        size_t position;
        bool SelectedObjectMirror::*field;
    };
    // Each row ties a command to its argument position and, through a pointer to member, to the
    // mirror field it flips. Every field is back at false after its two runs, so the rows do not
    // disturb each other.
    for (const Toggle& t : { Toggle { 6023, 7, &SelectedObjectMirror::OutlineOnly },
             Toggle { 6035, 13, &SelectedObjectMirror::FontBold },
             Toggle { 6036, 14, &SelectedObjectMirror::FontItalic },
             Toggle { 6049, 39, &SelectedObjectMirror::AddShadow },
             Toggle { 6024, 29, &SelectedObjectMirror::Locked } }) {
        SCOPED_TRACE(t.id);
        recorded.modified.clear();
        run(t.id);
        EXPECT_TRUE(main.ObjectMirror.*t.field);
        run(t.id);
        EXPECT_FALSE(main.ObjectMirror.*t.field);
        ASSERT_EQ(recorded.modified.size(), 2u);
        EXPECT_EQ(argumentsOf(recorded.modified[0])[t.position - 1], "1");
        // Switching off passes "0", which must stay distinct from the marker "-1". With the marker
        // the canvas would be told to leave the setting as it is.
        EXPECT_EQ(argumentsOf(recorded.modified[1])[t.position - 1], "0");
    }
}

TEST_F(EditorCommands, ValueCommandsLeaveTheMirrorAndOffsetsStoreTheirText)
{
    // A copy, not a reference, so that it still holds the old values after the commands have run.
    const SelectedObjectMirror before = main.ObjectMirror;
    RibbonControl colour(xtpControlButton, 6017, "", nullptr);
    colour.Color(0x010203);
    run(colour);
    EXPECT_EQ(main.ObjectMirror.BorderColor, before.BorderColor) << "the canvas's report sets it later";

    RibbonControl offsetX(xtpControlButton, 6055, "", nullptr);
    offsetX.Text("3");
    run(offsetX);
    // The offsets differ from the colour above: their command writes the mirror itself, at once,
    // and only the axis that was edited.
    EXPECT_EQ(main.ObjectMirror.ShadowX, 3);
    EXPECT_EQ(main.ObjectMirror.ShadowY, before.ShadowY);
}

TEST_F(EditorCommands, TextThatIsNoNumberFailsBeforeAnyChange)
{
    for (int32_t id : { 6034, 6055, 6056 }) {
        SCOPED_TRACE(id);
        RibbonControl field(xtpControlButton, id, "", nullptr);
        // The font size gets a text with no digits. The offsets get a text that does read as a
        // number but lies beyond 32767, the largest value of a signed 16-bit integer.
        field.Text(id == 6034 ? "groß" : "99999");
        // The property command is called directly and not through run, so the error is observed
        // where it leaves that method.
        EXPECT_THROW(main.EditorPropertyCommand(field), platform::core::VbError);
    }
    // The text has to be converted before anything else happens. If the canvas call or the store
    // into the mirror came first, a bad text would leave a half-made change behind.
    EXPECT_TRUE(recorded.modified.empty());
    EXPECT_EQ(main.ObjectMirror.ShadowX, 0);
    EXPECT_EQ(main.ObjectMirror.ShadowY, 0);
}

// These entries take their colour from the dialog and not from the control. The mirror supplies
// the dialog's starting colour, and a chosen colour goes both to the canvas and back into the
// mirror.
TEST_F(EditorCommands, FurtherColoursStartAtTheMirrorAndACancelChangesNothing)
{
    struct Further {
        int32_t id;
        size_t position;
        int32_t SelectedObjectMirror::*field;
    };
    for (const Further& f : { Further { 8010, 8, &SelectedObjectMirror::BorderColor },
             Further { 8011, 6, &SelectedObjectMirror::FillColor },
             Further { 8012, 33, &SelectedObjectMirror::FillColor2 },
             Further { 8013, 40, &SelectedObjectMirror::ShadowColor } }) {
        SCOPED_TRACE(f.id);
        // The recorders keep what earlier rows added, so both are emptied here. Otherwise the
        // counts and the list of starting colours below would include other commands.
        recorded.modified.clear();
        colours.started.clear();
        main.ObjectMirror.*f.field = 0x0A0B0C;

        // An answer without a value stands for a dialog that was cancelled.
        colours.answer = std::nullopt;
        run(f.id);
        EXPECT_EQ(main.ObjectMirror.*f.field, 0x0A0B0C);
        EXPECT_TRUE(recorded.modified.empty()) << "cancelled";

        colours.answer = 0x336699;
        run(f.id);
        // The dialog opened twice, the cancelled time included. Both starts show 0x0A0B0C, which
        // proves that the cancel did not alter the mirror in between.
        EXPECT_EQ(colours.started, (std::vector<uint32_t> { 0x0A0B0C, 0x0A0B0C }));
        EXPECT_EQ(main.ObjectMirror.*f.field, 0x336699);
        // One call in total for the two runs, so it can only come from the confirmed one. The
        // chosen 0x336699 appears in its argument list as "3368601".
        ASSERT_EQ(recorded.modified.size(), 1u);
        std::vector<std::string> expected = kUnchanged;
        expected[f.position - 1] = whole(0x336699);
        EXPECT_EQ(argumentsOf(recorded.modified[0]), expected);
    }
}

TEST_F(EditorCommands, ArrangeCommandsMakeTheirCanvasCalls)
{
    struct Case {
        const char* shows;
        int32_t id;
        std::function<void(RibbonControl&)> prepare;
        std::vector<std::string> calls;
    };
    // The returned function captures index by value, because it is called long after current
    // itself has returned. The canvas is changed only when the row is prepared, not while the
    // table is built.
    const auto current
        = [this](int32_t index) { return [this, index](RibbonControl&) { recorded.current = index; }; };
    // Puts a position into the mirror as if the canvas had reported its selected object there.
    // Paste takes its place from these two fields.
    const auto reported = [this](int16_t left, int16_t top) {
        return [this, left, top](RibbonControl&) {
            main.ObjectMirror.Left = left;
            main.ObjectMirror.Top = top;
        };
    };
    // Each row lists the complete calls as text. SetObjectOrder gets the current index and then 0
    // for front, 1 for back, 2 for forward or 3 for backward; without a current object the -1 is
    // passed on. Paste adds 1 to both mirror coordinates, so 120 and 80 become 121 and 81. At the
    // 16-bit edge 32767 stays where it is instead of wrapping, while -32768 still moves to -32767.
    const std::vector<Case> cases = {
        { "fit", 6012, nullptr, { "FitToSize" } },
        { "bring to front", 6013, current(4), { "SetObjectOrder 4 0" } },
        { "send to back", 6014, current(4), { "SetObjectOrder 4 1" } },
        { "one step forward", 6015, current(2), { "SetObjectOrder 2 2" } },
        { "one step backward", 6016, current(2), { "SetObjectOrder 2 3" } },
        { "bring to front without a current object", 6013, nullptr, { "SetObjectOrder -1 0" } },
        { "cut deletes the selection and copies nothing", 6043, nullptr, { "DeleteObj -1" } },
        { "copy", 6044, nullptr, { "CopyObject" } },
        { "paste beside the reported object", 6045, reported(120, 80), { "PasteObject 121 81" } },
        { "paste with nothing reported", 6045, nullptr, { "PasteObject 1 1" } },
        { "paste at the 16-bit edge stays on it", 6045, reported(32767, -32768),
            { "PasteObject 32767 -32767" } },
        { "group", 6051, nullptr, { "GroupObjects" } },
        { "ungroup", 6052, nullptr, { "UnGroupObjects" } },
        { "select all", 6053, nullptr, { "SelectAllObjects" } },
        { "canvas width by the entry's position", 6057, [](RibbonControl& c) { choose(c, 800, "800"); },
            { "CanvasWidth 800" } },
        { "canvas height by the entry's position", 6058, [](RibbonControl& c) { choose(c, 600, "600"); },
            { "CanvasHeight 600" } },
        { "background colour", 6059, [](RibbonControl& c) { c.Color(0x00FFFF); }, { "BackColor 65535" } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.shows);
        recorded.calls.clear();
        recorded.current = -1;
        main.ObjectMirror = SelectedObjectMirror {};
        RibbonControl control(xtpControlButton, row.id, "", nullptr);
        // Must come after the resets above, which would wipe out the current index or the position
        // that the row sets.
        if (row.prepare)
            row.prepare(control);
        run(control);
        // The lists have to match exactly, so an additional call or a different order fails too.
        EXPECT_EQ(recorded.calls, row.calls);
    }
}

TEST_F(EditorCommands, TheBackgroundCommandsSetTheCanvasAndTheMirrorReadsItBack)
{
    RibbonControl button(xtpControlButton, 6059, "", nullptr);
    button.Color(0x00FF00);
    // Gives the canvas a colour other than the one sent, so the mirror can show 0x00FF00 only if
    // the command really set the canvas.
    recorded.backColor = 0;
    run(button);
    EXPECT_EQ(main.ObjectMirror.CanvasBackColor, 0x00FF00);

    main.ObjectMirror.CanvasBackColor = 0x101010;
    colours.answer = std::nullopt;
    // The button's own BackColor call is still recorded, so it is removed before checking that the
    // cancelled dialog makes none.
    recorded.calls.clear();
    run(8014);
    EXPECT_TRUE(recorded.calls.empty()) << "cancelled";
    EXPECT_EQ(main.ObjectMirror.CanvasBackColor, 0x101010);
    colours.answer = 0x202020;
    run(8014);
    // Exactly two starts, both from 8014. The button command 6059 above therefore took its colour
    // from the control and opened no dialog.
    EXPECT_EQ(colours.started, (std::vector<uint32_t> { 0x101010, 0x101010 }));
    EXPECT_EQ(recorded.calls, (std::vector<std::string> { "BackColor 2105376" }));
    EXPECT_EQ(main.ObjectMirror.CanvasBackColor, 0x202020);

    // Command 8015 takes its colour from this picture box, so neither the control nor the dialog
    // is given one.
    main.PicColor->BackColor(0x405060);
    recorded.calls.clear();
    run(8015);
    EXPECT_EQ(recorded.calls, (std::vector<std::string> { "BackColor " + whole(0x405060) }));
    EXPECT_EQ(main.ObjectMirror.CanvasBackColor, 0x405060);
}

TEST_F(EditorCommands, AnIdBelongsToOneTableAtMost)
{
    for (int32_t id : { 6012, 6024, 6045, 6059, 8015, 6017, 6035, 8013 }) {
        RibbonControl control(xtpControlButton, id, "", nullptr);
        colours.answer = std::nullopt;
        // Both methods return whether they handled the control. Unequal results mean that exactly
        // one of them did. Command 8013 counts as handled although its dialog is cancelled, so the
        // result says that the id is known and not that something changed.
        EXPECT_NE(main.EditorArrangeCommand(control), main.EditorPropertyCommand(control)) << id;
    }
    // The arrange commands of the first loop did reach the canvas, so their calls are dropped
    // before the unknown ids are tried.
    recorded.calls.clear();
    // Ids that neither method may claim, among them 6030 and 6039, which are controls on the
    // editor ribbon, and 8016, the neighbour of the last colour command.
    for (int32_t id : { 0, 6010, 6030, 6039, 7001, 8016 }) {
        RibbonControl control(xtpControlButton, id, "", nullptr);
        EXPECT_FALSE(main.EditorArrangeCommand(control)) << id;
        EXPECT_FALSE(main.EditorPropertyCommand(control)) << id;
    }
    EXPECT_TRUE(recorded.calls.empty());
}

namespace {

// Same commands, but they act on the window's own canvas, so the tests read the resulting objects
// instead of argument lists. The colour dialog stays the recording one, and recorded receives
// nothing here.
class EditorCommandsOnCanvas : public EditorCommands {
protected:
    void SetUp() override
    {
        EditorCommands::SetUp();
        main.Draw = realCanvas;
    }
    // The cast to a reference throws if main.Draw is not a MorvDraw, so a test that still had the
    // recording canvas in place would stop here.
    MorvDraw& canvas() { return dynamic_cast<MorvDraw&>(*main.Draw); }
    // Placed at once; it becomes the current and only selected object.
    void add(ObjectKind kind, float left, float top)
    {
        // Only kind, place, size and text are set, the rest keeps the defaults of CanvasObject.
        // Tests find the objects in the order they were added, the first at index 0.
        CanvasObject o;
        o.tObjectType = kind;
        o.tLeft = left;
        o.tTop = top;
        o.TWidth = 40;
        o.THeight = 30;
        o.tText = "Hallo";
        canvas().AddObject(o);
    }
};

} // namespace

TEST_F(EditorCommandsOnCanvas, LockTwiceLocksAndFreesTheSelectedObject)
{
    add(KindRectangle, 10, 10);
    run(6024);
    EXPECT_TRUE(canvas().objects()[0].Locked);
    // The second run also shows that a locked object still accepts the change that unlocks it.
    run(6024);
    EXPECT_FALSE(canvas().objects()[0].Locked);
}

TEST_F(EditorCommandsOnCanvas, CutKeepsTheClipboardSoPasteInsertsWhatWasCopiedBeside)
{
    add(KindRectangle, 10, 10);
    // The rectangle is copied before the ellipse exists. The ellipse, current once it is added, is
    // then what the cut removes. If cutting filled the clipboard, the paste at the end would bring
    // back an ellipse.
    run(6044);
    add(KindEllipse, 200, 100);
    run(6043);
    ASSERT_EQ(canvas().ObjectQty(), 1) << "the ellipse is cut";
    // Neither object stands at 120, 80, so a copy at 121, 81 proves that paste goes by the mirror
    // and not by the place of the copied or the cut object.
    main.ObjectMirror.Left = 120;
    main.ObjectMirror.Top = 80;
    run(6045);
    ASSERT_EQ(canvas().ObjectQty(), 2);
    const ObjectRecord& pasted = canvas().objects()[1];
    EXPECT_EQ(pasted.ObjectType, KindRectangle) << "what was copied, not what was cut";
    EXPECT_EQ(pasted.Left, 121);
    EXPECT_EQ(pasted.Top, 81);
}

// Three commands follow one another on the same object and are checked together at the end. A
// later command that failed to pass the unchanged markers would overwrite what an earlier one had
// set.
TEST_F(EditorCommandsOnCanvas, LookCommandsReachTheSelectedTextObject)
{
    add(KindText, 10, 10);
    run(6035);
    RibbonControl size(xtpControlButton, 6034, "", nullptr);
    size.Text("20");
    run(size);
    RibbonControl line(xtpControlButton, 6017, "", nullptr);
    line.Color(0x0000FF);
    run(line);
    const ObjectRecord& text = canvas().objects()[0];
    EXPECT_TRUE(text.FontBold);
    EXPECT_EQ(text.FontSize, 20);
    EXPECT_EQ(text.BorderColor, 0x0000FF);
    EXPECT_FALSE(text.FontItalic) << "italic stays";
}

TEST_F(EditorCommandsOnCanvas, CanvasSizeAndTheCapturesBackgroundReachTheCanvas)
{
    RibbonControl width(xtpControlButton, 6057, "", nullptr);
    // The entry's position is the width in use, so it has to be 800 here as well as the text.
    choose(width, 800, "800");
    run(width);
    EXPECT_EQ(canvas().CanvasWidth(), 800);
    main.PicColor->BackColor(0x00C0FF);
    run(8015);
    EXPECT_EQ(canvas().BackColor(), 0x00C0FF);
    EXPECT_EQ(main.ObjectMirror.CanvasBackColor, 0x00C0FF);
}

namespace {

// Goes one step further out: the tests click real ribbon widgets and press keys, so the way from
// the widget to the command is covered too. The window and the editor view must be shown, because
// buttonOf accepts only visible buttons.
class EditorRibbonCommands : public EditorCommandsOnCanvas {
protected:
    void SetUp() override
    {
        EditorCommandsOnCanvas::SetUp();
        main.Show();
        main.ShowEditorView();
    }
    // The visible widget of the editor ribbon's control id, looked for on
    // each tab in turn.
    QAbstractButton* buttonOf(int32_t id)
    {
        for (platform::ribbon::RibbonTab* tab :
            { main.TabProject, main.TabEdit, main.TabDraw, main.TabFill, main.TabSend }) {
            // Selecting the tab and letting Qt process its events makes the tab's buttons visible
            // before the search. The tab stays selected when the button is found, so the caller
            // can click it right away. An id that stands on several tabs gives the first one in
            // this order.
            tab->Selected(true);
            QApplication::processEvents();
            for (auto* b : main.RibbonEdit->widget()->findChildren<QToolButton*>())
                if (b->property("commandId").toInt() == id && b->isVisible())
                    return b;
        }
        // Callers have to check for null before they click.
        return nullptr;
    }
    // The shown drop-down's button that is or holds what wanted picks.
    static QAbstractButton* inDropDown(const std::function<bool(QAbstractButton&)>& wanted)
    {
        QAbstractButton* found = nullptr;
        // The drop-down is a top-level window of its own and not a child of the ribbon, and it may
        // appear only after a moment, hence the repeated search. When time runs out without a
        // match, found is still null.
        capsilo::test::waitFor([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == "RibbonDropDown")
                    for (auto* b : top->findChildren<QAbstractButton*>())
                        if (wanted(*b))
                            return (found = b) != nullptr;
            return false;
        });
        return found;
    }
};

} // namespace

TEST_F(EditorRibbonCommands, AColourPickedInTheLineColourDropDownColoursTheSelectedObject)
{
    add(KindRectangle, 10, 10);
    QAbstractButton* lineColour = buttonOf(6017);
    ASSERT_NE(lineColour, nullptr);
    lineColour->click();
    // OLE colours hold red in the lowest byte and blue in the highest, so 0xFF0000 is blue here
    // and not red.
    QAbstractButton* blue
        = inDropDown([](QAbstractButton& b) { return b.property("oleColor").toInt() == 0xFF0000; });
    ASSERT_NE(blue, nullptr);
    blue->click();
    EXPECT_EQ(canvas().objects()[0].BorderColor, 0xFF0000);
}

TEST_F(EditorRibbonCommands, TheShadowColoursFurtherEntryOpensTheColourDialogOnTheMirror)
{
    add(KindRectangle, 10, 10);
    // Set after the object is added and different from the answer, so the start of the dialog and
    // its result can be told apart.
    main.ObjectMirror.ShadowColor = 0x202020;
    colours.answer = 0x00AA00;
    QAbstractButton* shadowColour = buttonOf(6050);
    ASSERT_NE(shadowColour, nullptr);
    shadowColour->click();
    // The entry for further colours sits in the same drop-down as the palette but carries its own
    // command id, 8013, while the button has 6050.
    QAbstractButton* further
        = inDropDown([](QAbstractButton& b) { return b.property("commandId").toInt() == 8013; });
    ASSERT_NE(further, nullptr);
    further->click();
    EXPECT_EQ(colours.started, std::vector<uint32_t> { 0x202020 });
    EXPECT_EQ(canvas().objects()[0].ShadowColor, 0x00AA00);
    EXPECT_EQ(main.ObjectMirror.ShadowColor, 0x00AA00);
}

TEST_F(EditorRibbonCommands, CtrlCAndCtrlVPasteACopyBesideTheReportedObject)
{
    // Key shortcuts need the active window, so the test waits for it before sending any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.window()));
    add(KindEllipse, 30, 20);
    main.ObjectMirror.Left = 30;
    main.ObjectMirror.Top = 20;
    // Moves the focus to the canvas, so that no text field of the ribbon holds it and takes the
    // copy and paste keys for its own text.
    canvas().DrawControl->SetFocus();
    QTest::keyClick(main.window(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(main.window(), Qt::Key_V, Qt::ControlModifier);
    // Copy has to come first, as it fills what paste inserts. The copy lands one unit further in
    // both directions, from 30, 20 to 31, 21.
    ASSERT_EQ(canvas().ObjectQty(), 2);
    EXPECT_EQ(canvas().objects()[1].ObjectType, KindEllipse);
    EXPECT_EQ(canvas().objects()[1].Left, 31);
    EXPECT_EQ(canvas().objects()[1].Top, 21);
}
