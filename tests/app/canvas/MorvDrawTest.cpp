// The canvas's objects, its events and the pictures it gives.
#include "CanvasHost.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One opaque colour throughout, as the tests look only at the size and at which picture the record
// holds. The shared pointer lets the caller and the record hold the same one.
platform::ole::Picture pictureOf(int w, int h)
{
    return std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(w, h, [](int, int) { return 0xFF336699u; }), 0, true);
}

} // namespace

TEST_F(CanvasTest, AddObjectKeepsWhatEachKindKeepsAndWritesTheRestBack)
{
    struct Case {
        const char* name;
        int32_t kind;
        std::string text, font;
        // An empty font with size 0 marks the kinds that keep no font at all.
        std::string wantText, wantFont; // in the record and in the caller's arguments
        float wantFontSize;
    };
    const Case cases[] = {
        { "a rectangle drops a text and its font", KindRectangle, "x", "Courier", "", "", 0 },
        { "a text without text takes the default text and font", KindText, "", "", "Text", "Arial", 8 },
        { "a text keeps its own text and font", KindText, "hello", "Courier", "hello", "Courier", 8 },
        { "a callout without text takes the defaults", KindCallout, "", "", "Text", "Arial", 8 },
        { "a line drops them", KindLine, "x", "Arial", "", "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasObject o = placedAt(c.kind, 10, 20, 30, 40);
        o.tText = c.text;
        o.tFontName = c.font;
        // Set for every row, so that a kind without a font has to clear it visibly.
        o.tFontBold = true;
        // The object is passed by reference: AddObject writes the font it settled on back into it,
        // which the checks on o rely on.
        draw().AddObject(o);
        // The rows share one canvas and the objects pile up, so the new record is found through
        // CurrentObject and not at index 0.
        const ObjectRecord& r = draw().objects()[draw().CurrentObject()];
        EXPECT_EQ(r.Text, c.wantText);
        EXPECT_EQ(r.FontName, c.wantFont);
        EXPECT_EQ(o.tFontName, c.wantFont) << "the font name goes back to the caller";
        EXPECT_EQ(o.tFontSize, c.wantFontSize);
        EXPECT_EQ(o.tFontBold, c.wantFontSize != 0) << "the font flags go with the font";
        // A text or callout added without text leaves the caller's text empty, and only the record
        // gets "Text". The kinds that keep no text hand back an empty one, even where "x" was
        // given.
        EXPECT_EQ(o.tText, c.kind == KindText || c.kind == KindCallout ? c.text : "")
            << "the caller's text is given by value";
    }
}

TEST_F(CanvasTest, ANewObjectIsTheOnlySelectedOneOnTopAndMarksTheDrawingChanged)
{
    CanvasObject first = placedAt(KindRectangle, 10, 10, 50, 50);
    draw().AddObject(first);
    // The first object raised events and set IsChanged too. Both are reset so that the checks
    // below see the second object alone.
    form.events.clear();
    draw().IsChanged = false;
    CanvasObject second = placedAt(KindEllipse, 20, 20, 50, 50);
    second.TAngle = 30;
    second.tTransparenzlevel = 200;
    second.tRadius = 7;
    second.tCallX2 = 5;
    draw().AddObject(second);

    EXPECT_EQ(draw().ObjectQty(), 2);
    EXPECT_EQ(draw().CurrentObject(), 1);
    EXPECT_EQ(draw().SelectionQty(), 1);
    // The list holds object indices. Index 0 is gone from it, so adding replaces the selection and
    // does not extend it.
    EXPECT_EQ(draw().objects().SelectionList, std::vector<int32_t> { 1 });
    EXPECT_EQ(draw().ObjectType(), KindEllipse);
    EXPECT_TRUE(draw().IsChanged);
    // Compared as a whole, so the order counts too: the drawing ends before the host hears of the
    // undo state and of the need to save.
    EXPECT_EQ(form.events, (std::vector<std::string> { "NewDrawingEnd", "UndoRedo", "Prompt2Save" }));
    const ObjectRecord& r = draw().objects()[1];
    EXPECT_EQ(r.Angle, 30);
    EXPECT_EQ(r.TransparenzLevel, 200);
    EXPECT_EQ(r.Radius, 7);
    EXPECT_EQ(r.CallX2, 5);
    EXPECT_EQ(r.ShadowIntens, 50) << "AddObject's shadow defaults";
    EXPECT_EQ(r.ShadowX, 2);
    EXPECT_TRUE(r.AddShadow);
    EXPECT_EQ(draw().DrawControl->MousePointer(), 99) << "the add cursor shows";
}

TEST_F(CanvasTest, AnObjectWithoutAPlaceWaitsForTheMouse)
{
    CanvasObject rect;
    rect.tObjectType = KindRectangle;
    draw().AddObject(rect);
    const ObjectRecord& r = draw().objects()[0];
    // -1 in both fields marks an object that has no place yet; the mouse supplies it later.
    EXPECT_EQ(r.Top, -1);
    EXPECT_EQ(r.Left, -1);
    EXPECT_TRUE(draw().NewObj);
    // NewDrawingEnd is missing because the object is not placed yet, but the undo state and the
    // save prompt are already reported.
    EXPECT_EQ(form.events, (std::vector<std::string> { "UndoRedo", "Prompt2Save" })) << "no NewDrawingEnd";
    EXPECT_TRUE(draw().IsChanged);
}

TEST_F(CanvasTest, KindsForceTheirOwnAngleAndFillStyle)
{
    // This kind loses its angle, 45 becoming 0. The image below keeps its angle and loses its fill
    // style instead.
    CanvasObject reserved = placedAt(KindReserved1, 0, 0, 10, 10);
    reserved.TAngle = 45;
    draw().AddObject(reserved);
    EXPECT_EQ(draw().objects()[0].Angle, 0);
    CanvasObject image = placedAt(KindImage, 0, 0, 10, 10);
    image.tFillStyle = 1;
    image.TAngle = 45;
    draw().AddObject(image);
    EXPECT_EQ(draw().objects()[1].FillStyle, 0);
    EXPECT_EQ(draw().objects()[1].Angle, 45);
}

TEST_F(CanvasTest, AnImageTakesThePicturesSizeButAFileAloneKeepsTheGivenOne)
{
    // A width and height of -1 mean that no size was given, so the picture's 123 x 45 is taken.
    CanvasObject withPicture = placedAt(KindImage, 0, 0, -1, -1);
    withPicture.tPicture = pictureOf(123, 45);
    draw().AddObject(withPicture);
    EXPECT_EQ(draw().objects()[0].Width, 123);
    EXPECT_EQ(draw().objects()[0].Height, 45);
    // Compares pointers: the record shares the caller's picture and holds no copy.
    EXPECT_EQ(draw().objects()[0].Picture, withPicture.tPicture);

    CanvasObject fileOnly = placedAt(KindImage, 0, 0, -1, -1);
    // The path does not exist, and adding the object still succeeds. The name is stored as given,
    // the picture stays null and the size stays -1.
    fileOnly.TFilename = "/nonexistent/shot.png";
    draw().AddObject(fileOnly);
    EXPECT_EQ(draw().objects()[1].Width, -1);
    EXPECT_EQ(draw().objects()[1].Height, -1);
    EXPECT_EQ(draw().objects()[1].Filename, "/nonexistent/shot.png");
    EXPECT_EQ(draw().objects()[1].Picture, nullptr);
}

TEST_F(CanvasTest, ATextWithoutASizeIsMeasuredInTheCanvasFont)
{
    // One missing side is enough to have both measured: the given height of 30 is replaced as
    // well.
    CanvasObject text = placedAt(KindText, 5, 5, -1, 30);
    text.tText = "Caption";
    draw().AddObject(text);
    const ObjectRecord& r = draw().objects()[0];
    // The width of "XX" is added as a margin. The two strings are measured apart and then summed,
    // and the sum has to be formed the same way here to match.
    EXPECT_EQ(r.Width,
        static_cast<float>(draw().DrawControl->TextWidth("XX") + draw().DrawControl->TextWidth("Caption")));
    EXPECT_EQ(r.Height, static_cast<float>(draw().DrawControl->TextHeight("Caption")));
}

TEST_F(CanvasTest, ObjSelectedReportsTheCurrentObjectAndReachesItsFields)
{
    std::vector<std::string> seen;
    // Most arguments are references into the object, so a handler can change it. The shadow's
    // colour, strength and offsets at the end come by value, and changing those has no effect on
    // the object.
    draw().ObjSelected = [&](int32_t& type, int32_t& index, float& left, float& top, float& width,
                             float& height, float& angle, int32_t& fill, int32_t& fillStyle, int32_t& border,
                             int32_t& borderWidth, float&, std::string& font, float&, bool&, bool&, bool&,
                             bool&, std::string& text, int32_t&, int32_t&, platform::ole::Picture&, bool&,
                             int32_t& style, int32_t& fill2, float& gradient, int32_t& level, int32_t& edir,
                             float& posX1, float&, float&, float&, float&, float& posY3, bool& shadow,
                             int32_t shadowColour, int16_t intens, int16_t sx, int16_t sy) {
        // Packs the arguments into one line for a single comparison. The floats are cut to whole
        // numbers, so a fraction would not show up here.
        seen.push_back(std::to_string(type) + " " + std::to_string(index) + " " + std::to_string(int(left))
            + "," + std::to_string(int(top)) + " " + std::to_string(int(width)) + "x"
            + std::to_string(int(height)) + " " + std::to_string(int(angle)) + " " + std::to_string(fill)
            + " " + std::to_string(fillStyle) + " " + std::to_string(border) + " "
            + std::to_string(borderWidth) + " [" + font + "][" + text + "] " + std::to_string(style) + " "
            + std::to_string(fill2) + " " + std::to_string(int(gradient)) + " " + std::to_string(level) + " "
            + std::to_string(edir) + " " + std::to_string(int(posX1)) + " " + std::to_string(int(posY3)) + " "
            + std::to_string(shadow) + " " + std::to_string(shadowColour) + " " + std::to_string(intens) + " "
            + std::to_string(sx) + "," + std::to_string(sy));
        left = 99; // a handler's change lands in the object
    };
    CanvasObject o = placedAt(KindRectangle, 10, 20, 30, 40);
    o.TAngle = 15;
    o.tFillColor = 0xFF;
    o.tFillStyle = 1;
    o.tBorderColor = 0xFF00;
    o.tBorderWidth = 3;
    o.tStyle = 2;
    o.tFillColor2 = 0xFF0000;
    o.tGradientAngle = 90;
    o.tTransparenzlevel = 128;
    o.tEdir = 4;
    o.tPosX1 = 7;
    o.tPosY3 = 8;
    o.ShadowColor = 0x123456;
    o.ShadowIntens = 60;
    o.ShadowX = 3;
    o.ShadowY = -4;
    draw().AddObject(o);
    ASSERT_EQ(seen.size(), 1u) << "the redraw of a placed object paints its frame";
    // Colours print in decimal: 0xFF00 as 65280, 0xFF0000 as 16711680 and 0x123456 as 1193046.
    // Left reads 10 because the line is built before the handler assigns 99, which the next check
    // finds in the record.
    EXPECT_EQ(seen[0], "2 0 10,20 30x40 15 255 1 65280 3 [][] 2 16711680 90 128 4 7 8 1 1193046 60 3,-4");
    EXPECT_EQ(draw().objects()[0].Left, 99);

    seen.clear();
    // The first argument asks for the current object's frame, and painting that frame is what
    // raises ObjSelected.
    draw().Redraw(false, false);
    EXPECT_TRUE(seen.empty()) << "a redraw without the frame raises nothing";
    CanvasObject pending;
    pending.tObjectType = KindRectangle;
    draw().AddObject(pending);
    draw().Redraw(true, false);
    // The count covers the two calls above: adding a pending object raises nothing, and the
    // explicit redraw raises the event once.
    EXPECT_EQ(seen.size(), 1u) << "a pending object still has its frame: only drawing it hides it";
}

TEST_F(CanvasTest, GetThePicIsTheZoomedCanvasAndLeavesShowGridAsItWas)
{
    draw().ShowGrid(true);
    draw().ZoomFactor(1.5f);
    // 1024 x 1.5 = 1536 and 768 x 1.5 = 1152. The buffers follow the zoom at once, without waiting
    // for a redraw.
    EXPECT_EQ(draw().buffers().CompositeBuffer.width, 1536);
    EXPECT_EQ(draw().buffers().CompositeBuffer.height, 1152);
    EXPECT_EQ(draw().buffers().WorkBuffer.width, 1536);
    // Set by hand to show that taking the picture clears it, as the check below expects.
    draw().IsChanged = true;
    const platform::ole::Picture picture = draw().GetThePic();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelWidth(), 1536);
    EXPECT_EQ(picture->pixelHeight(), 1152);
    EXPECT_TRUE(draw().ShowGrid());
    EXPECT_FALSE(draw().IsChanged);
    const std::vector<uint32_t> pixels = capsilo::test::readBitmap(picture->Handle(), 1536, 1152);
    // The mask drops the top byte, so only the colour is compared. The first and last pixels are
    // opposite corners, which shows that the white reaches across the whole bitmap.
    EXPECT_EQ(pixels.front() & 0xFFFFFF, 0xFFFFFFu) << "the white board";
    EXPECT_EQ(pixels.back() & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(CanvasTest, CanvasResizeReportsTheCanvasSizeAtEveryZoom)
{
    for (float zoom : { 1.0f, 2.0f }) {
        SCOPED_TRACE(zoom);
        // Emptied on each pass, so the sizes checked belong to this zoom only.
        form.resizes.clear();
        draw().ZoomFactor(zoom);
        // Without this the loop below would pass on an empty list.
        ASSERT_FALSE(form.resizes.empty());
        // Each pair has the height first. The sizes are those of the unzoomed canvas, while the
        // picture control itself grows with the zoom.
        for (const auto& [height, width] : form.resizes) {
            EXPECT_EQ(height, 768);
            EXPECT_EQ(width, 1024);
        }
        EXPECT_EQ(draw().DrawControl->pixelWidth(), static_cast<int>(1024 * zoom));
        EXPECT_EQ(draw().DrawControl->pixelHeight(), static_cast<int>(768 * zoom));
    }
}

TEST_F(CanvasTest, TheZoomedSizeRoundsHalvesToEven)
{
    // 1025 x 0.5 = 512.5 and 767 x 0.5 = 383.5.
    draw().CanvasWidth(1025);
    draw().CanvasHeight(767);
    draw().ZoomFactor(0.5f);
    // One half goes down and the other up. Rounding halves up would give 513 here, and cutting
    // them off would give 383 for the height, so the two sizes together allow only rounding to
    // even.
    EXPECT_EQ(draw().buffers().CompositeBuffer.width, 512);
    EXPECT_EQ(draw().buffers().CompositeBuffer.height, 384);
    EXPECT_EQ(draw().DrawControl->pixelWidth(), 512);
}

TEST_F(CanvasTest, ABufferBeyondThePictureLimitIsNotMadeAndTheCanvasGoesOn)
{
    // 4000 x 4000 at zoom 10: 1.6 billion pixels a buffer.
    CanvasObject o = placedAt(KindRectangle, 10, 10, 100, 100);
    draw().AddObject(o);
    // Lowered before the canvas grows, which keeps the buffers at 4000 x 0.1 = 400 pixels a side.
    // Only the step to zoom 10 passes the limit.
    draw().ZoomFactor(0.1f);
    draw().CanvasWidth(4000);
    draw().CanvasHeight(4000);
    draw().ZoomFactor(10);
    // A buffer that was not made is left with no device context and a size of 0, which is how
    // other code can recognise it.
    EXPECT_EQ(draw().buffers().CompositeBuffer.dc, 0u);
    EXPECT_EQ(draw().buffers().CompositeBuffer.width, 0);
    EXPECT_EQ(draw().buffers().WorkBuffer.width, 0);
    // Redrawing and taking the picture must both get through without buffers. Nothing is checked
    // about their result, only that the canvas goes on.
    draw().Redraw(true, false);
    (void)draw().GetThePic();
    draw().ZoomFactor(0.25f);
    // 4000 x 0.25 = 1000. The missing buffers are made anew at the next zoom that fits, and the
    // object has outlived the gap.
    EXPECT_EQ(draw().buffers().CompositeBuffer.width, 1000) << "a size within the limit makes them again";
    EXPECT_EQ(draw().ObjectQty(), 1);
}

TEST_F(CanvasTest, TheHorizontalBarPlacesTheCanvasButInBoardModeOnlyItsScrollDoes)
{
    // The range is widened before any value is set, so that -40 and -80 both lie within it.
    draw().HScroll1->Min(-500);
    draw().HScroll1->Max(20);
    draw().HScroll1->Value(-40);
    EXPECT_EQ(draw().DrawControl->pixelLeft(), -40) << "the value is the canvas's left";
    draw().PaintBoardMode(true);
    EXPECT_EQ(draw().DrawControl->pixelLeft(), 0) << "board mode puts the picture in the corner";
    draw().HScroll1->Value(-80);
    EXPECT_EQ(draw().DrawControl->pixelLeft(), 0) << "a change does nothing in board mode";
    // Raises the scroll by hand, with no new value. The canvas moves to the -80 that the change
    // before it had stored without acting on.
    draw().HScroll1->Scroll();
    EXPECT_EQ(draw().DrawControl->pixelLeft(), -80) << "the scroll still moves it";
}
