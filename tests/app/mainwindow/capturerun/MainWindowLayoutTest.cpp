/*
 * Checks where the main window puts its controls, how it colours them and which view it shows. The
 * design table is compared with the window right after Load; the later layout tests resize the
 * window, wait until that arms the TResize timer and then call the timer's event themselves, so
 * that the layout runs at a known moment. Expected places are mostly worked out from the sizes the
 * window reports after that pass. The skin test puts a recording canvas in place of the window's
 * own, and the remaining tests cover start values, the output folder, the least height and the
 * switch between capture and editor view.
 */
#include "CaptureRunFixture.h"

#include "app/canvas/MorvDraw.h"
#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/mainwindow/ModMainStart.h"
#include "platform/core/Convert.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Units.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/RibbonBar.h"
#include "tests/support/RecordedEditorCanvas.h"

#include <optional>

using platform::core::Variant;
using namespace platform::forms;

namespace {

// A length in twips as a control holds it: on whole pixels.
double onPixels(double twips)
{
    // Expected values need the same rounding as the controls: at 15 twips to the pixel, 2415 is
    // exactly 161 pixels and stays as it is, but 20 falls between one and two pixels and would not
    // compare equal unrounded.
    return pixelsToTwips(twipsToPixels(twips));
}

// Goes through the property's name, so one helper serves controls of different types. CLng makes
// the result signed, which is why colours are converted before they are compared with it.
int32_t number(const Control& control, std::string_view name)
{
    return platform::core::CLng(control.getProperty(name));
}

std::string text(const Control& control, std::string_view name)
{
    return platform::core::CStr(control.getProperty(name));
}

// An index of -1 marks a control that is not part of a control array. Visible defaults to true, so
// only the rows of hidden controls spell it out.
struct DesignRow {
    const char* name;
    int16_t index;
    const char* container; // "" for the window
    double left, top, width, height;
    bool visible = true;
};

// The window's design: each control's container and place, twips. The test
// screen is 800 x 600 pixels, so the window sizes below stay between its
// least size and the screen.
const DesignRow kDesign[] = {
    { "LTools", -1, "PicClient", 0, 0, 2415, 435 },
    { "btnBrowser", -1, "PicClient", 60, 1080, 2205, 600 },
    { "btnDia", -1, "PicClient", 60, 1710, 2205, 600 },
    { "LEinstellungen", -1, "PicClient", 0, 3030, 2415, 435 },
    { "btnOptionen", -1, "PicClient", 60, 3510, 2205, 600 },
    { "bAktivierung", -1, "PicClient", 60, 4140, 2205, 600 },
    { "bEffekte", 0, "PicClient", 60, 4770, 2205, 600 },
    { "LAufnehmen", -1, "PicClient", 0, 5430, 2415, 435 },
    { "PicCapture", -1, "PicClient", 450, 5940, 1500, 1500 },
    { "LAufnahme", -1, "PicClient", 2430, 0, 8295, 435 },
    { "btnNewMakro", -1, "PicClient", 9090, 0, 465, 390 },
    { "BMakroDelete", -1, "PicClient", 9570, 0, 465, 390 },
    { "BSaveMakro", -1, "PicClient", 10050, 0, 465, 390 },
    { "BÜbersicht", -1, "PicClient", 10530, 0, 465, 390 },
    { "BPreview", -1, "PicClient", 11010, 0, 465, 390 },
    { "Tab1", 0, "PicClient", 2430, 390, 9075, 7290 },
    { "Tab1", 1, "PicClient", 2430, 420, 9075, 7275, false },
    { "Frame_Makros", -1, "Tab1", -45, 0, 9090, 4515 },
    { "PMakros", -1, "Frame_Makros", 30, 0, 8775, 5550 },
    { "VScroll1", -1, "Frame_Makros", 8835, 0, 255, 4515 },
    { "LGroup", 0, "PMakros", 20, 0, 8775, 225 },
    { "MButton", 0, "PMakros", 80, 250, 1530, 1425, false },
    { "LOptionen", -1, "Tab1", 0, 4500, 3165, 435 },
    { "LAusgabe", -1, "Tab1", 3150, 4500, 5025, 435 },
    { "Frame_Optionen", -1, "Tab1", 0, 4890, 9090, 2040 },
    { "BInput", -1, "Frame_Optionen", 30, 45, 1845, 600 },
    { "BOutput", -1, "Frame_Optionen", 1890, 45, 1875, 600 },
    { "btnSettings_Output", -1, "Frame_Optionen", 3780, 45, 645, 600 },
    { "BShadow", -1, "Frame_Optionen", 15, 690, 600, 600 },
    { "bEffekt", -1, "Frame_Optionen", 660, 690, 600, 600 },
    { "BMouseCap", -1, "Frame_Optionen", 1290, 690, 600, 600 },
    { "bWatermark", -1, "Frame_Optionen", 1920, 690, 600, 600 },
    { "BEditor", -1, "Frame_Optionen", 2550, 690, 600, 600 },
    { "bDelay", -1, "Frame_Optionen", 3180, 690, 600, 600 },
    { "PicColor", -1, "Frame_Optionen", 3810, 690, 600, 600 },
    { "LFilename", -1, "Frame_Optionen", 45, 1320, 2025, 240 },
    { "TFileName1", -1, "Frame_Optionen", 45, 1530, 3000, 315 },
    { "LFormat", -1, "Frame_Optionen", 3075, 1335, 1185, 210 },
    { "CoFormat", -1, "Frame_Optionen", 3075, 1530, 1230, 315 },
    { "LQuality", -1, "Frame_Optionen", 4350, 1320, 1035, 255 },
    { "CoQuality", -1, "Frame_Optionen", 4350, 1530, 915, 315 },
    { "btnEditFormat", -1, "Frame_Optionen", 4410, 1500, 645, 360, false },
    { "DragPanel", -1, "Frame_Optionen", 5910, 0, 2835, 1875 },
};

// Only their being hidden is checked; their places are not part of the design table.
const char* const kHiddenBoxes[] = { "PicDrag", "PicCaptionTemp", "PicTrans", "PicVideo", "PicEdit",
    "Picture1", "Picture2", "TTBack", "tmpPicBox", "tmpPicBoxGray", "PicTray" };

struct TimerRow {
    const char* name;
    int32_t interval;
    bool enabled;
};

// Adds to the capture run fixture a lookup by name, a way to run the layout on demand and a canvas
// that records its calls. It holds no layout state of its own: a test calls show or Load first and
// then reads the window.
class MainWindowLayoutTest : public CaptureRunTest {
protected:
    // A miss is reported as a failure but does not stop the test: the first control of the window
    // stands in, so that the caller still gets a valid reference. Further failures for the same
    // name then merely follow from the first one.
    Control& control(std::string_view name, int16_t index = -1)
    {
        Control* found = main.Controls().find(name, index);
        if (!found)
            ADD_FAILURE() << "no control " << name << "(" << index << ")";
        return found ? *found : main.Controls().Item(0);
    }

    // The geometry the layout leaves, after a resize of the window and of
    // the client area (which the ribbon sizes).
    void layOut(double width, double clientHeight)
    {
        // Switched off first, so that the wait below can only be ended by a resize made here and
        // not by a layout that was already pending.
        main.TResize->Enabled(false);
        main.Width(width);
        main.PicClient->Height(clientHeight);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return main.TResize->Enabled(); }))
            << "a resize of the window arms the layout";
        // Calls the event directly instead of waiting for the interval, so the layout has finished
        // when the helper returns. Two calls in one test pass different widths, which makes each
        // of them a real resize.
        main.TResize->TimerEvent();
    }

    // Shown, since only a window on the screen gets resized, and laid out
    // once.
    void show()
    {
        main.Load();
        main.Show();
        // Runs the layout that the load has armed. Afterwards the timer is off, which the tests
        // that wait for it to be armed again build on.
        main.TResize->TimerEvent();
    }

    // The colours go to whatever canvas the window holds: here one that
    // records them.
    RecordedEditorCanvas recordedCanvas;
    // Sets the window's canvas again at each call and hands out the same recorder, so calls from
    // earlier rounds stay in it until a test clears them.
    RecordedEditorCanvas& canvas()
    {
        main.Draw = &recordedCanvas;
        return recordedCanvas;
    }
};

} // namespace

TEST_F(MainWindowLayoutTest, EveryControlOfTheDesignStandsInItsContainerAtItsPlace)
{
    main.Load();
    for (const DesignRow& row : kDesign) {
        // Names the row in the message of each failure below, which the loop's shared lines could
        // not tell apart otherwise.
        SCOPED_TRACE(std::string(row.name) + "(" + std::to_string(row.index) + ")");
        Control& c = control(row.name, row.index);
        // The views are a control array; the option and profile frames lie in view 0.
        const int16_t containerIndex = std::string_view(row.container) == "Tab1" ? 0 : -1;
        // The cast to ControlContainer comes before the one to void, because in a class with
        // several bases each base part can have its own address and a bare void pointer can no
        // longer adjust for that. Casting to a reference also throws if the named control is no
        // container.
        const void* container = *row.container
            ? static_cast<void*>(&dynamic_cast<ControlContainer&>(control(row.container, containerIndex)))
            : static_cast<void*>(&main);
        EXPECT_EQ(static_cast<void*>(&c.Container()), container);
        // The editor ribbon's first layout lines the title row up from the
        // window's right edge.
        const std::string_view name = row.name;
        const bool titleRow = name == "btnNewMakro" || name == "BMakroDelete" || name == "BSaveMakro"
            || name == "BÜbersicht" || name == "BPreview";
        // Only Left is exempt for the title row; its top, size and visibility are still held to
        // the design.
        if (!titleRow) {
            EXPECT_EQ(c.Left(), onPixels(row.left));
        }
        EXPECT_EQ(c.Top(), onPixels(row.top));
        EXPECT_EQ(c.Width(), onPixels(row.width));
        EXPECT_EQ(c.Height(), onPixels(row.height));
        EXPECT_EQ(c.Visible(), row.visible);
    }
    for (const char* name : kHiddenBoxes)
        EXPECT_FALSE(control(name).Visible()) << name;
    const TimerRow timers[] = {
        { "TResize", 100, true },
        { "tmrKeyBoard", 20, true },
        { "tMousePos", 10, true },
        { "tmrHandle", 20, true },
        { "tmrAutoCap", 0, false },
        { "TWait", 1000, false },
        { "tmrCursor", 0, false },
        { "TimerTop", 100, false },
    };
    for (const TimerRow& t : timers) {
        // The cast to a reference throws if the name belongs to a control that is not a timer, so
        // a wrong type cannot pass as a wrong interval.
        auto& timer = dynamic_cast<Timer&>(control(t.name));
        EXPECT_EQ(timer.Interval(), t.interval) << t.name;
        EXPECT_EQ(timer.Enabled(), t.enabled) << t.name;
    }
}

TEST_F(MainWindowLayoutTest, TheProfileButtonTemplateAndTheFirstHeaderCarryTheirDesign)
{
    main.Load();
    // Index 0 is the array element that the design table lists as hidden.
    const Button& templateButton = main.MButton(0);
    EXPECT_EQ(number(templateButton, "ButtonType"), 1);
    EXPECT_TRUE(platform::core::CBool(templateButton.getProperty("IsMakroButton")));
    EXPECT_EQ(number(templateButton, "CaptionAlignment"), 4);
    EXPECT_EQ(number(templateButton, "BackColorPressed"), 0xCA9C31);
    EXPECT_EQ(number(templateButton, "BorderColorHover"), 0xFFC0C0);
    EXPECT_EQ(text(templateButton, "Caption"), "New");
    EXPECT_EQ(templateButton.Font()->Name(), "Tahoma");
    for (const Button* toggle :
        { main.BShadow, main.bEffekt, main.BMouseCap, main.bWatermark, main.BEditor, main.bDelay })
        EXPECT_EQ(number(*toggle, "ButtonType"), 1) << toggle->Name();
    const gdxLabel& header = main.LGroup(0);
    // The design's caption gives way to the first group's name as the profiles load.
    EXPECT_EQ(text(header, "Caption"), makros.GroupCollection.Item(1)->GroupName);
    EXPECT_EQ(number(header, "Colour3"), 0x808080);
    EXPECT_EQ(number(header, "Colour4"), 0x404040);
    ASSERT_EQ(main.CoFormat->ListCount(), 6);
    EXPECT_EQ(main.CoFormat->List(3), "GIF");
}

// One row per skin with the colours expected on the controls. Button and back are equal in each
// row but are compared on different controls. Silver and Aqua differ only in the text colour, 0x0
// against 0x800000.
struct SkinCase {
    int32_t skin;
    uint32_t button, back, gradient1, gradient2, text, hover;
};

TEST_F(MainWindowLayoutTest, SetColorsPaintsTheWindowsControlsInEachSkin)
{
    main.Load();
    const SkinCase cases[] = {
        { ModSkin::SkinBlack, 0x404040, 0x404040, 0x0, 0x808080, 0xFFFFFF, 0xFFFF80 },
        { ModSkin::SkinBlue, 0xFFD1AD, 0xFFD1AD, 0xFFD1AD, 0xFFFFFF, 0x800000, 0x80 },
        { ModSkin::SkinSilver, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x0, 0x80 },
        { ModSkin::SkinAqua, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x800000, 0x80 },
    };
    // The preview panel is a hosted user control, so its colour is read through the IDispatch
    // interface of its object and not through getProperty as for the other controls.
    const auto dragPanelBack = [&] {
        platform::ole::Dispatch panel(
            platform::ole::ComPtr<platform::ole::IUnknown>::share(main.DragPanel->object())
                .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
        return platform::core::CLng(panel.Get("BackColor"));
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.skin);
        // The order matters: the style picks the skin, ApplySkin fills the state with its colours,
        // and SetColors then paints from that state.
        state.SkinStyle = c.skin;
        ModSkin::ApplySkin(state.Skin, state.SkinStyle);
        // The recorder is shared by all rounds. Without the clearing, the second skin would find
        // six calls instead of its own three.
        canvas().calls.clear();
        main.SetColors();
        // The table holds unsigned colours and number returns a signed value. None of them is
        // above 0xFFFFFF, so the conversion keeps the value.
        const auto is = [](uint32_t colour) { return static_cast<int32_t>(colour); };
        EXPECT_EQ(number(main.MButton(0), "BackColor"), is(c.button)) << "the template too";
        EXPECT_EQ(number(main.MButton(0), "ForeColor"), is(c.text));
        EXPECT_EQ(number(*main.bDelay, "BackColor"), is(c.button));
        for (const gdxLabel* label : { &main.LGroup(0), main.LOptionen, main.LAusgabe, main.LTools,
                 main.LAufnahme, main.LAufnehmen }) {
            EXPECT_EQ(number(*label, "Colour1"), is(c.gradient1)) << label->Name();
            EXPECT_EQ(number(*label, "Colour2"), is(c.gradient2)) << label->Name();
            EXPECT_EQ(number(*label, "CaptionColour"), is(c.text)) << label->Name();
        }
        for (const rxbutton* button :
            { main.btnBrowser, main.BPreview, &main.bEffekte(0), main.btnEditFormat }) {
            EXPECT_EQ(number(*button, "BackColor"), is(c.button)) << button->Name();
            EXPECT_EQ(number(*button, "ForeColorHover"), is(c.hover)) << button->Name();
        }
        // The casts give the pointers one common type, which a braced list in a range-for needs.
        for (const Control* panel : { static_cast<const Control*>(&main.Tab1(0)),
                 static_cast<const Control*>(main.PMakros), static_cast<const Control*>(main.Frame_Makros),
                 static_cast<const Control*>(main.Frame_Optionen),
                 static_cast<const Control*>(main.PicClient) })
            EXPECT_EQ(number(*panel, "BackColor"), is(c.back)) << panel->Name();
        EXPECT_EQ(dragPanelBack(), is(c.back));
        EXPECT_EQ(number(*main.LFilename, "ForeColor"), is(c.text));
        for (const Control* box : { static_cast<const Control*>(main.TFileName1),
                 static_cast<const Control*>(main.CoFormat), static_cast<const Control*>(main.CoQuality) }) {
            EXPECT_EQ(number(*box, "BackColor"), is(c.back)) << box->Name();
            EXPECT_EQ(number(*box, "ForeColor"), is(c.text)) << box->Name();
        }
        // Comparing the whole list fixes the number and the order of the calls as well as the
        // colours, which are written in decimal: 0x404040 reads 4210752.
        EXPECT_EQ(canvas().calls,
            (std::vector<std::string> { "RulerBackColor " + std::to_string(c.back),
                "RulerForeColor " + std::to_string(c.text), "ControlBackColor " + std::to_string(c.back) }));
    }
}

TEST_F(MainWindowLayoutTest, AResizeLaysTheWindowOutOnceAtTheNextTick)
{
    show();
    ASSERT_FALSE(main.TResize->Enabled()) << "the layout is a one-shot";
    // These widths and the one layOut sets form the burst; the places checked below belong to the
    // last of them.
    for (double width : { 11000.0, 11500.0 }) {
        main.Width(width);
        capsilo::test::settle(10);
    }
    layOut(11250, 9000);
    EXPECT_FALSE(main.TResize->Enabled()) << "one pass for the burst";

    // Read after the layout, since the expected places are derived from the inner sizes and not
    // from the 11250 and 9000 passed in.
    const double SW = main.ScaleWidth();
    const double PH = main.PicClient->ScaleHeight();
    PictureBox& capture = main.Tab1(0);
    PictureBox& editor = main.Tab1(1);
    EXPECT_EQ(main.BPreview->Left(), onPixels(SW - main.BPreview->Width() - 30)) << "30 from the right edge";
    const rxbutton* row[]
        = { main.btnNewMakro, main.BMakroDelete, main.BSaveMakro, main.BÜbersicht, main.BPreview };
    // The row is chained from right to left, each button placed by its right neighbour and by the
    // width of BPreview. With a width of 465 the step is 495: for an SW of 11010, BPreview stands
    // at 10515 and BÜbersicht at 10020. The loop stops before the last button, which is tied to
    // the window's edge instead.
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_EQ(row[i]->Left(), onPixels(row[i + 1]->Left() - main.BPreview->Width() - 30))
            << row[i]->Name();
    EXPECT_EQ(capture.Top(), main.LAufnahme->Height()) << "the capture view starts below the title";
    // The subtraction may end between two pixels, so it is rounded: a PH of 9000 gives 8620, which
    // is no multiple of 15.
    EXPECT_EQ(capture.Height(), onPixels(PH - 380));
    EXPECT_EQ(editor.Top(), 0);
    EXPECT_EQ(editor.Height(), PH);
    EXPECT_EQ(main.LAufnahme->Width(), capture.Width());
    EXPECT_EQ(editor.Width(), onPixels(SW - main.LAufnahme->Left()));
    EXPECT_EQ(main.Draw->Top(), 1680);
    EXPECT_EQ(main.Draw->Left(), 0);
    // The canvas takes what is left of the editor view below its top of 1680: a view 9000 high
    // inside leaves 7320.
    EXPECT_EQ(main.Draw->Height(), editor.ScaleHeight() - 1680);
    EXPECT_EQ(main.Draw->Width(), editor.Width());
    // From here the capture view is stacked from the bottom up. For a PH of 9000 the option frame
    // starts at 9000 - 2040 - 300 = 6660, its title, 435 high, ends there and so starts at 6225,
    // and the profile frame gets the height above that title.
    EXPECT_EQ(main.Frame_Optionen->Top(), onPixels(PH - main.Frame_Optionen->Height() - 300));
    EXPECT_EQ(main.Frame_Optionen->Height(), onPixels(2040)) << "the option frame keeps its height";
    EXPECT_EQ(main.LOptionen->Top() + main.LOptionen->Height(), main.Frame_Optionen->Top());
    EXPECT_EQ(main.LAusgabe->Top(), main.LOptionen->Top());
    EXPECT_EQ(main.Frame_Makros->Height(), main.LOptionen->Top() + main.LAufnahme->Top());
    EXPECT_EQ(main.DragPanel->Left() + main.DragPanel->Width(), main.Frame_Optionen->ScaleWidth())
        << "the preview keeps to the frame's right edge";
}

TEST_F(MainWindowLayoutTest, AClientAreaTooLowKeepsTheSizesThatWouldTurnNegative)
{
    show();
    const double panelHeight = main.Frame_Makros->Height();
    const double canvasHeight = main.Draw->Height();
    // An inner height of 1500 puts the option frame at 1500 - 2040 - 300 = -840. The profile
    // frame's height would then be negative, and the canvas would get 1500 - 1680 = -180, so both
    // keep their old heights. The capture view still gets 1500 - 380 = 1120.
    layOut(11100, 1500);
    EXPECT_LT(main.Frame_Optionen->Top(), 0) << "the option frame goes partly out of sight";
    EXPECT_EQ(main.Frame_Makros->Height(), panelHeight);
    EXPECT_EQ(main.Draw->Height(), canvasHeight);
    EXPECT_EQ(main.Tab1(0).Height(), onPixels(main.PicClient->ScaleHeight() - 380))
        << "what stays positive is still laid out";
    const double viewHeight = main.Tab1(0).Height();
    // Now 300 - 380 is negative too, so the capture view also keeps its height. The editor view
    // takes the full client height with nothing subtracted and therefore still follows.
    layOut(11700, 300);
    EXPECT_EQ(main.Tab1(0).Height(), viewHeight);
    EXPECT_EQ(main.Tab1(1).Height(), main.PicClient->ScaleHeight());
}

TEST_F(MainWindowLayoutTest, TheEditorRibbonSitsAboveTheEditorViewAtItsWidthAndAtLeastItsLeastHeight)
{
    show();
    platform::ribbon::CommandBarsFrame& ribbon = *main.RibbonEdit;
    EXPECT_EQ(&ribbon.Container(), &main.Tab1(1));
    // Starts from a width and a height the layout has to change: 300 is below the least height of
    // 430.
    ribbon.Move(0, 0, 3000, 300);
    layOut(11400, 8385);
    EXPECT_EQ(ribbon.Top(), onPixels(-400));
    EXPECT_EQ(ribbon.Width(), main.Tab1(1).ScaleWidth());
    EXPECT_EQ(ribbon.Height(), onPixels(430));
    ribbon.Height(2000);
    // Another width than before, so that the window is resized again and the layout is armed.
    layOut(11100, 8385);
    EXPECT_EQ(ribbon.Height(), onPixels(2000)) << "a higher ribbon keeps its height";
}

TEST_F(MainWindowLayoutTest, ResizingAViewPlacesTheCanvasAndTheTitleRow)
{
    show();
    // Widening the window first leaves the title row at its old place, so the last check can tell
    // whether resizing the view moved it.
    main.Width(11400);
    ASSERT_TRUE(capsilo::test::waitFor([&] { return main.TResize->Enabled(); }));
    // Drops the pending layout. No timer event is called in this test, so what is placed below
    // comes from the resize of the view alone.
    main.TResize->Enabled(false);
    main.Tab1(1).Height(6000);
    EXPECT_EQ(main.Draw->Height(), main.Tab1(1).ScaleHeight() - 1680);
    EXPECT_EQ(main.BPreview->Left(), onPixels(main.ScaleWidth() - main.BPreview->Width() - 30));
}

TEST_F(MainWindowLayoutTest, TheStartFillsTheQualityListAndTheSwatchAndSetsTheTooltipAndTheCanvas)
{
    main.Load();
    // Entry i reads i + 1, from 1 at index 0 to 100 at index 99, and the last one is selected.
    ASSERT_EQ(main.CoQuality->ListCount(), 100);
    EXPECT_EQ(main.CoQuality->List(0), "1");
    EXPECT_EQ(main.CoQuality->ListIndex(), 99);
    EXPECT_EQ(main.CoQuality->Text(), "100");
    EXPECT_EQ(main.PicColor->BackColor(), 0xFFFFFFu);
    EXPECT_EQ(main.MainToolTip.GradientColorStart, 0x80FFFFu);
    EXPECT_EQ(main.MainToolTip.GradientColorEnd, 0x404040u);
    EXPECT_EQ(main.MainToolTip.BackStyle, 3);
    EXPECT_EQ(main.MainToolTip.ToolTipStyle, 0);
    // The window holds its canvas by a more general type; the cast gives null for another kind of
    // canvas, so the check has to come before the values are read.
    const auto* draw = dynamic_cast<const MorvDraw*>(main.Draw);
    ASSERT_NE(draw, nullptr) << "the window holds the real canvas";
    EXPECT_FALSE(draw->ShowGrid());
    EXPECT_EQ(draw->UndoBufferSize(), 40) << "the load sets the undo steps";
    EXPECT_TRUE(main.TResize->Enabled()) << "the load arms the first layout";
    EXPECT_TRUE(main.Tab1(0).Visible());
    EXPECT_EQ(main.HeightLimit(), 8700) << "the test screen is higher than 8700 twips";
}

TEST_F(MainWindowLayoutTest, TheLoadShowsTheProfilesOutputFolderOrTheGlobalOne)
{
    main.Load();
    // A precondition: the caption checked next is the folder that files are written to.
    ASSERT_EQ(current.ToFile, 1) << "the first profile writes files";
    EXPECT_EQ(text(*main.LAusgabe, "Caption"), "[" + current.Folder + "]");
    // Unloaded first, and the settings are stored in between, so that the second load starts from
    // them. With UseGlobalFolder at 1 the global folder takes the place of the profile's own.
    main.Unload(vbAppWindows);
    store("UseGlobalFolder", Variant(int32_t(1)));
    store("GlobalFolder", Variant("/srv/captures/"));
    main.Load();
    EXPECT_EQ(text(*main.LAusgabe, "Caption"), "[/srv/captures/]");
    EXPECT_EQ(main.ObjectMirror.FontName, "Arial") << "the editor's mirror starts as the canvas does";
    EXPECT_EQ(main.ObjectMirror.BorderColor, 255);
}

TEST_F(MainWindowLayoutTest, TheLeastHeightIsTheScreenLessTheTaskBarOnALowScreen)
{
    // The arguments are the screen height in twips, the task bar in pixels and the twips per
    // pixel. Above 8700 the task bar does not count: 8715 still gives 8700, though 8715 - 600
    // would be less. From 8700 down it is taken off: 40 * 15 = 600 leaves 8100.
    EXPECT_EQ(ModMainStart::LeastHeight(9000, 40, 15), 8700);
    EXPECT_EQ(ModMainStart::LeastHeight(8715, 40, 15), 8700);
    EXPECT_EQ(ModMainStart::LeastHeight(8700, 40, 15), 8700 - 600) << "8700 itself is low";
    EXPECT_EQ(ModMainStart::LeastHeight(7200, 0, 15), 7200);
}

TEST_F(MainWindowLayoutTest, ACommandLineStartsInTheEditorViewAndTheViewsSwitch)
{
    // Set before Load, because the load decides which view comes first.
    main.CommandLine = "project.cxp";
    main.Load();
    EXPECT_FALSE(main.Tab1(0).Visible());
    EXPECT_TRUE(main.Tab1(1).Visible());
    for (const rxbutton* button : { main.btnNewMakro, main.BSaveMakro, main.BMakroDelete })
        EXPECT_FALSE(button->Visible()) << button->Name();
    EXPECT_TRUE(main.BPreview->Visible());
    EXPECT_TRUE(main.BÜbersicht->Visible());
    // Starting in the editor view does not touch the title, whereas ShowEditorView further down
    // sets it to Editor.
    EXPECT_EQ(text(*main.LAufnahme, "Caption"), "Aufnahme") << "the start keeps the view's caption";
    ASSERT_NE(main.MainRibbonBar, nullptr);
    EXPECT_TRUE(main.MainRibbonBar->Flag115()) << "the ribbon shows its editor tabs";

    main.ShowCaptureView();
    EXPECT_TRUE(main.Tab1(0).Visible());
    EXPECT_FALSE(main.Tab1(1).Visible());
    EXPECT_TRUE(main.BSaveMakro->Visible());
    EXPECT_EQ(text(*main.LAufnahme, "Caption"), "Aufnahme");
    EXPECT_FALSE(main.MainRibbonBar->Flag115());
    main.ShowEditorView();
    // The second call shows that the method sets the view and does not toggle it: the editor view
    // must still be the visible one.
    main.ShowEditorView();
    EXPECT_TRUE(main.Tab1(1).Visible());
    EXPECT_FALSE(main.btnNewMakro->Visible());
    EXPECT_EQ(text(*main.LAufnahme, "Caption"), "Editor");
    EXPECT_TRUE(main.MainRibbonBar->Flag115());
}

TEST_F(MainWindowLayoutTest, WithoutACommandLineTheCaptureViewShows)
{
    // CommandLine is left as the fixture gives it, the counterpart to the start with a project
    // file.
    main.Load();
    EXPECT_TRUE(main.Tab1(0).Visible());
    EXPECT_FALSE(main.Tab1(1).Visible());
    EXPECT_TRUE(main.btnNewMakro->Visible());
}
