/*
 * Draws on small picture box surfaces and reads the result back pixel by pixel, to pin down
 * scales, borders, pictures, drawing methods and the device context. The box helper gives a white,
 * borderless surface in pixel scale. Two colour orders meet here: the surface takes and returns
 * 0x00BBGGRR, while bitmap words are 0xAARRGGBB, so 0xFFFF0000 in a bitmap reads back as 0x0000FF.
 * Drawing coordinates follow ScaleMode, while Width and Height stay in twips.
 */
#include "platform/forms/PictureBoxSurface.h"

#include "platform/forms/LoadPicture.h"

#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GdiPictures.h"

#include <QImage>

#include <gtest/gtest.h>

using platform::forms::LineBox;
using platform::forms::PictureBoxSurface;
using platform::forms::vbPixels;
using platform::forms::vbTwips;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kBlack = 0;

platform::ole::Picture solidPicture(int w, int h, uint32_t word)
{
    return std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(w, h, [word](int, int) { return word; }), 0, true);
}

// A borderless box of w x h pixels in pixel scale, white.
std::unique_ptr<PictureBoxSurface> box(int w, int h)
{
    // One pixel is 15 twips, so box(10, 8) is 150 by 120. The border has to go, because it would
    // take pixels from the client area.
    auto b = std::make_unique<PictureBoxSurface>(w * 15.0, h * 15.0);
    b->BorderStyle(0);
    b->AutoRedraw(true);
    b->ScaleMode(vbPixels);
    b->BackColor(kWhite);
    b->ForeColor(kBlack);
    return b;
}

// The pixels of one row as 'x' (colour) and '.' (background).
std::string row(const PictureBoxSurface& b, int y, uint32_t background = kWhite)
{
    // Anything but the background counts as 'x', whatever its colour, so passing another
    // background asks whether that colour is gone.
    std::string s;
    for (int x = 0; x < b.clientWidthPixels(); ++x)
        s += static_cast<uint32_t>(b.Point(x, y)) == background ? '.' : 'x';
    return s;
}

} // namespace

TEST(PictureBoxSurface, ScaleAndBorders)
{
    PictureBoxSurface b(1500, 750);
    EXPECT_EQ(b.ScaleMode(), vbTwips);
    b.BorderStyle(0);
    EXPECT_EQ(b.ScaleWidth(), 1500);
    EXPECT_EQ(b.ScaleHeight(), 750);
    b.ScaleMode(vbPixels);
    EXPECT_EQ(b.ScaleWidth(), 100);
    EXPECT_EQ(b.ScaleHeight(), 50);
    b.BorderStyle(1); // 3-D: two pixels a side
    // 1500 twips are 100 pixels; two on either side leave 96, and one leaves 98.
    EXPECT_EQ(b.ScaleWidth(), 96);
    b.Appearance(0); // flat: one
    EXPECT_EQ(b.ScaleWidth(), 98);
    EXPECT_EQ(b.Width(), 1500);
    b.Width(1); // one twip rounds to no pixel
    // Width keeps the twips it was given, though the client width, rounded and less the border,
    // stops at 0. A point outside the client area reads as -1.
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.clientWidthPixels(), 0);
    EXPECT_EQ(b.Point(0, 0), -1);
    try {
        b.ScaleMode(2);
        FAIL();
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), 380);
    }
}

TEST(PictureBoxSurface, PictureStaysThroughClsAndBackColour)
{
    auto b = box(10, 10);
    b->Picture(solidPicture(4, 4, 0xFFFF0000)); // red
    EXPECT_EQ(b->Point(2, 2), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(8, 8), static_cast<int32_t>(kWhite));
    b->PSet(8, 8, kBlue);
    EXPECT_EQ(b->Point(8, 8), static_cast<int32_t>(kBlue));
    b->CurrentX(3);
    // Cls goes back to the background with the picture on it, so it removes the point at 8, 8 but
    // not the 4 by 4 picture, and it sends CurrentX to 0.
    b->Cls();
    EXPECT_EQ(b->Point(8, 8), static_cast<int32_t>(kWhite));
    EXPECT_EQ(b->Point(2, 2), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->CurrentX(), 0);
    b->BackColor(kBlue); // setting the colour clears
    EXPECT_EQ(b->Point(8, 8), static_cast<int32_t>(kBlue));
    EXPECT_EQ(b->Point(2, 2), static_cast<int32_t>(kRed));
}

// Setting a picture fills only what the picture leaves of the image; the
// image must look as though it were filled whole first, whatever was drawn
// on it before.
TEST(PictureBoxSurface, APictureShowsOverTheBackgroundWhateverItsSize)
{
    struct Case {
        const char* name;
        int w, h;
        bool transparent;
    } cases[] = {
        { "smaller both ways", 4, 3, false },
        { "wider, shorter", 14, 3, false },
        { "narrower, taller", 3, 12, false },
        { "larger both ways", 13, 11, false },
        { "the image's size", 10, 8, false },
        { "transparent", 4, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = box(10, 8);
        b->Line(0, 0, 9, 7, kBlue, LineBox::BF);
        // Each pixel gets its own value in the blue byte, at most 13 * 16 + 2 = 210, so nothing
        // spills into green. Pixel 3, 2 is 50, which the surface returns as 0x320000.
        auto picture = std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(c.w, c.h, [](int x, int y) { return 0xFF000000u | (x * 16 + y); }), 0,
            true);
        picture->Transparent(c.transparent);
        b->Picture(picture);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool inside = x < c.w && y < c.h;
                const uint32_t expected = inside ? static_cast<uint32_t>((x * 16 + y) << 16) : kWhite;
                ASSERT_EQ(static_cast<uint32_t>(b->Point(x, y)), expected) << x << "," << y;
            }
    }
    // A bitmap that another box holds as its image cannot be copied from:
    // nothing of the old drawing is left under it either.
    auto holder = box(5, 5);
    holder->Line(0, 0, 4, 4, kRed, LineBox::BF);
    holder->CommitImage();
    auto b = box(6, 6);
    b->Line(0, 0, 5, 5, kBlue, LineBox::BF);
    // Here 'x' stands for any colour but blue, so the rows prove only that the old fill is gone.
    b->Picture(holder->Picture());
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(row(*b, y, kBlue), "xxxxxx") << y;
    // An image that is the picture grows by background only.
    auto grown = box(3, 2);
    grown->Line(0, 0, 2, 1, kRed, LineBox::BF);
    grown->CommitImage();
    // The box grows from 3 by 2 to 5 by 4 pixels, and what is new must be white.
    grown->Width(5 * 15.0);
    grown->Height(4 * 15.0);
    EXPECT_EQ(row(*grown, 0), "xxx..");
    EXPECT_EQ(row(*grown, 1), "xxx..");
    EXPECT_EQ(row(*grown, 3), ".....");
}

// A picture object without a bitmap handle counts as no picture, just as a null pointer does, and
// Picture then gives null.
TEST(PictureBoxSurface, PictureOfHandleZeroIsNone)
{
    auto b = box(4, 4);
    b->Picture(std::make_shared<platform::ole::StdPicture>(0, 0, true));
    EXPECT_EQ(b->Picture(), nullptr);
    b->Picture(nullptr);
    EXPECT_EQ(b->Picture(), nullptr);
}

TEST(PictureBoxSurface, AutoSizeTakesThePictureSize)
{
    PictureBoxSurface b(15, 15);
    b.AutoSize(true);
    b.BorderStyle(0);
    b.Picture(solidPicture(30, 20, 0xFF00FF00));
    // The size is 30 by 20 pixels at 15 twips each. With the border, 4 pixels are added to the
    // width, 34 * 15 = 510, and the client still has the picture's 30.
    EXPECT_EQ(b.Width(), 450);
    EXPECT_EQ(b.Height(), 300);
    b.BorderStyle(1);
    b.AutoSize(true);
    EXPECT_EQ(b.Width(), 450 + 60);
    EXPECT_EQ(b.clientWidthPixels(), 30);
}

TEST(PictureBoxSurface, ImageCommittedAsPictureSurvivesCls)
{
    auto b = box(6, 3);
    b->Line(0, 1, 5, 1, kRed);
    // The image becomes the box's own picture, so the line drawn on it belongs to what Cls
    // restores instead of what it clears.
    b->Picture(b->Image());
    ASSERT_NE(b->Picture(), nullptr);
    EXPECT_EQ(b->Picture()->pixelWidth(), 6);
    b->Cls();
    EXPECT_EQ(row(*b, 1), "xxxxxx");
    EXPECT_EQ(row(*b, 0), "......");
}

TEST(PictureBoxSurface, LineDrawsItsEndPointAndMovesTheCurrentPoint)
{
    auto b = box(8, 5);
    // Both ends are drawn, so columns 1 to 5 make five pixels, unlike LineTo, which leaves out the
    // last.
    b->Line(1, 1, 5, 1);
    EXPECT_EQ(row(*b, 1), ".xxxxx..");
    EXPECT_EQ(b->CurrentX(), 5);
    EXPECT_EQ(b->CurrentY(), 1);
    b->Line(6, 3, 6, 3); // a line of one point
    EXPECT_EQ(row(*b, 3), "......x.");

    auto t = box(8, 5);
    t->ScaleMode(vbTwips);
    // 15, 30 to 75, 30 in twips is 1, 2 to 5, 2 in pixels. The scale goes back to pixels before
    // row is called, since Point reads its coordinates in the current scale.
    t->Line(15, 30, 75, 30, kRed);
    EXPECT_EQ(t->CurrentX(), 75);
    t->ScaleMode(vbPixels);
    EXPECT_EQ(row(*t, 2), ".xxxxx..");
}

TEST(PictureBoxSurface, BoxesOutlinedFilledAndFillStyle)
{
    auto b = box(7, 6);
    b->Line(1, 1, 5, 4, kRed, LineBox::B);
    EXPECT_EQ(row(*b, 1), ".xxxxx.");
    EXPECT_EQ(row(*b, 2), ".x...x.");
    EXPECT_EQ(row(*b, 4), ".xxxxx.");
    EXPECT_EQ(row(*b, 5), ".......");

    b->Cls();
    b->Line(5, 4, 1, 1, kRed, LineBox::BF); // corners in any order
    EXPECT_EQ(row(*b, 2), ".xxxxx.");
    EXPECT_EQ(b->Point(3, 2), static_cast<int32_t>(kRed));

    b->Cls();
    b->FillStyle(0);
    b->FillColor(kBlue);
    // A B box is outlined in the line's colour and filled by FillStyle and FillColor, while BF
    // fills with the line's colour itself.
    b->Line(1, 1, 5, 4, kRed, LineBox::B);
    EXPECT_EQ(b->Point(1, 1), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(3, 2), static_cast<int32_t>(kBlue));
}

TEST(PictureBoxSurface, CircleWithAspect)
{
    auto b = box(41, 41);
    b->Circle(20, 20, 10, kRed, 0.5); // 10 wide radius, 5 high
    EXPECT_EQ(b->Point(30, 20), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(10, 20), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(20, 15), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(20, 25), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(20, 12), static_cast<int32_t>(kWhite));
    EXPECT_EQ(b->Point(20, 20), static_cast<int32_t>(kWhite)); // transparent fill
    EXPECT_EQ(b->CurrentX(), 20);

    b->Cls();
    b->FillStyle(0);
    b->FillColor(kBlue);
    b->Circle(20, 20, 5, kRed, 2.0); // above 1 the radius is the vertical one
    EXPECT_EQ(b->Point(20, 25), static_cast<int32_t>(kRed));
    // The horizontal radius is 5 / 2 = 2.5, which ends before column 23.
    EXPECT_EQ(b->Point(23, 20), static_cast<int32_t>(kWhite));
    EXPECT_EQ(b->Point(20, 20), static_cast<int32_t>(kBlue));
}

TEST(PictureBoxSurface, DrawWidthAndDrawMode)
{
    auto b = box(9, 9);
    b->DrawWidth(3);
    b->PSet(4, 4, kRed);
    EXPECT_EQ(b->Point(4, 4), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(5, 4), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(4, 7), static_cast<int32_t>(kWhite));

    b->Cls();
    b->DrawWidth(1);
    b->DrawMode(platform::gdi::R2_XORPEN);
    b->Line(0, 2, 8, 2, 0x00FF00);
    EXPECT_EQ(b->Point(8, 2), static_cast<int32_t>(0xFF00FF)); // white xor green
    b->Line(0, 2, 8, 2, 0x00FF00);
    EXPECT_EQ(row(*b, 2), "........."); // every point drawn once, so twice restores
}

TEST(PictureBoxSurface, PaintPictureWithPartsAndRasterOperations)
{
    auto b = box(6, 2);
    // Left half red, right half blue.
    auto pic = std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(4, 2, [](int x, int) { return x < 2 ? 0xFFFF0000u : 0xFF0000FFu; }), 0,
        true);
    // The first four numbers are the target, the last four the part of the picture: its columns 2
    // and 3 go to 0 and 1.
    b->PaintPicture(pic, 0, 0, 2, 2, 2, 0, 2, 2); // the blue part
    EXPECT_EQ(b->Point(0, 0), static_cast<int32_t>(kBlue));
    EXPECT_EQ(b->Point(2, 0), static_cast<int32_t>(kWhite));
    // Without sizes the picture keeps its own 4 by 2 pixels and fills columns 2 to 5.
    b->PaintPicture(pic, 2, 0); // all of it
    EXPECT_EQ(b->Point(2, 1), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(5, 1), static_cast<int32_t>(kBlue));
    // Empty arguments take their defaults. The same pixels already lie there, and a value xor
    // itself is 0.
    b->PaintPicture(pic, 2, 0, {}, {}, {}, {}, {}, {}, platform::gdi::SRCINVERT);
    EXPECT_EQ(b->Point(2, 1), 0); // painted twice with XOR
    b->PaintPicture(pic, 0, 0, 6, 2); // stretched
    EXPECT_EQ(b->Point(5, 0), static_cast<int32_t>(kBlue));
    try {
        b->PaintPicture(nullptr, 0, 0);
        FAIL();
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrInvalidPicture);
    }
}

TEST(PictureBoxSurface, ResizingKeepsTheDrawing)
{
    auto b = box(4, 4);
    b->PSet(3, 3, kRed);
    // 120 twips make 8 pixels; the old four columns stay and the new ones get the background.
    b->Width(8 * 15.0);
    EXPECT_EQ(b->Point(3, 3), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(7, 3), static_cast<int32_t>(kWhite));
    EXPECT_EQ(b->ScaleWidth(), 8);
}

TEST(PictureBoxSurface, PrintWritesAtTheCurrentPointAndMovesDownALine)
{
    auto b = box(120, 60);
    b->ForeColor(kRed);
    b->CurrentX(4);
    b->CurrentY(2);
    b->Print("Hg\nHg");
    EXPECT_EQ(b->CurrentX(), 0);
    // CurrentY is 2 + 2 * line; with lines of 16 it would end at 34, and 34 / 2 - 1 = 16.
    const double line = b->CurrentY() / 2 - 1; // two lines down from 2
    EXPECT_GT(line, 8);
    int red = 0, leftOfStart = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (b->Point(x, y) == static_cast<int32_t>(kRed)) {
                ++red;
                leftOfStart += x < 4 && y < 2 + line;
            }
    EXPECT_GT(red, 10);
    EXPECT_EQ(leftOfStart, 0);
    EXPECT_EQ(b->Point(119, 59), static_cast<int32_t>(kWhite)); // a transparent background
}

TEST(PictureBoxSurface, ItsDeviceContextHoldsTheDrawingState)
{
    using namespace platform::gdi;
    auto b = box(10, 10);
    // The handle is taken once, before the properties change, so each setting has to reach this
    // same context.
    const HDC dc = b->hDC();
    b->ForeColor(kRed);
    b->DrawWidth(3);
    MoveToEx(dc, 0, 5, nullptr);
    // LineTo stops short of its end point, hence 10 and not 9 to reach the last column. The pen of
    // width 3 covers rows 4 to 6.
    LineTo(dc, 10, 5);
    std::string column;
    for (int y = 0; y < 10; ++y)
        column += static_cast<uint32_t>(b->Point(5, y)) == kRed ? 'x' : '.';
    EXPECT_EQ(column, "....xxx...") << "a pen of ForeColor and DrawWidth";
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    b->DrawMode(R2_XORPEN);
    EXPECT_EQ(GetROP2(dc), R2_XORPEN);
    b->DrawMode(R2_COPYPEN);

    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(NULL_BRUSH)) << "hollow while transparent";
    b->Cls();
    b->FillStyle(0);
    b->FillColor(kBlue);
    b->DrawWidth(1);
    // Right and bottom are exclusive, so the outline lies on 0 and 9.
    Rectangle(dc, 0, 0, 10, 10);
    EXPECT_EQ(static_cast<uint32_t>(b->Point(5, 5)), kBlue);
    EXPECT_EQ(static_cast<uint32_t>(b->Point(0, 5)), kRed);

    b->Line(0, 0, 9, 0, kBlack);
    MoveToEx(dc, 0, 9, nullptr);
    LineTo(dc, 10, 9);
    EXPECT_EQ(static_cast<uint32_t>(b->Point(4, 9)), kRed)
        << "a method's own colour leaves the pen as it was";
    EXPECT_ANY_THROW(b->ForeColor(0x800000FF));
    EXPECT_EQ(b->ForeColor(), kRed);
}

TEST(PictureBoxSurface, PaintPictureBlendsAPictureFileWithTransparencyAndCopiesOtherBitmaps)
{
    const std::string folder = ::testing::TempDir();
    // Left half clear, right half blue at half cover, bottom row opaque blue.
    QImage argb(4, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
        argb.setPixel(x, 0, x < 2 ? qRgba(0, 0, 255, 0) : qRgba(0, 0, 255, 128));
        argb.setPixel(x, 1, qRgba(0, 0, 255, 255));
    }
    // Dropping the alpha makes all pixels plain blue, so the copy must give blue in the top row
    // too.
    QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(argb.save(QString::fromStdString(folder + "/alpha.png")));
    ASSERT_TRUE(opaque.save(QString::fromStdString(folder + "/opaque.png")));
    ASSERT_TRUE(argb.save(QString::fromStdString(folder + "/alpha.ico")));

    struct Case {
        const char* name;
        platform::ole::Picture picture;
        bool transparent;
        std::string top;
    };
    // The files are read here, so they must be saved first. The capture has alpha 0 in its words
    // but is not marked transparent, and has to be copied, not blended away.
    const Case cases[] = {
        { "a PNG with alpha", platform::forms::LoadPicture(folder + "/alpha.png"), true, "..hh" },
        { "an icon", platform::forms::LoadPicture(folder + "/alpha.ico"), true, "..hh" },
        { "a PNG without it", platform::forms::LoadPicture(folder + "/opaque.png"), false, "bbbb" },
        { "a capture (alpha bytes 0)", solidPicture(4, 2, 0x000000FF), false, "bbbb" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.picture->Transparent(), c.transparent);
        auto b = box(4, 2);
        b->PaintPicture(c.picture, 0, 0);
        std::string top;
        for (int x = 0; x < 4; ++x) {
            const auto v = static_cast<uint32_t>(b->Point(x, 0));
            // The low byte is red. Half-covered blue over white leaves 255 - 128 = 127 there,
            // 0x7F, inside the accepted range; anything unexpected becomes '?'.
            top += v == kWhite ? '.' : v == kBlue ? 'b' : (v & 0xFF) > 0x70 && (v & 0xFF) < 0x90 ? 'h' : '?';
        }
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(static_cast<uint32_t>(b->Point(0, 1)), kBlue);
    }
}

TEST(PictureBoxSurface, BackColourShowsWhereThePictureIsTransparent)
{
    const std::string file = ::testing::TempDir() + "/clear-and-blue.png";
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(0, 0, 255, 0));
    argb.setPixel(1, 0, qRgba(0, 0, 255, 255));
    ASSERT_TRUE(argb.save(QString::fromStdString(file)));
    auto b = box(3, 1);
    b->Picture(platform::forms::LoadPicture(file));
    EXPECT_EQ(b->Point(0, 0), static_cast<int32_t>(kWhite));
    EXPECT_EQ(b->Point(1, 0), static_cast<int32_t>(kBlue));
    // The new colour must show through pixel 0 as well as beside the picture at 2, so the picture
    // has to be laid over the background again.
    b->BackColor(kRed);
    EXPECT_EQ(b->Point(0, 0), static_cast<int32_t>(kRed));
    EXPECT_EQ(b->Point(1, 0), static_cast<int32_t>(kBlue));
    EXPECT_EQ(b->Point(2, 0), static_cast<int32_t>(kRed));
}
