/*
 * Checks the pattern tiles by painting them on a small canvas and reading back single pixels. The
 * canvas starts in RGB(1, 1, 1), a ground that tells untouched pixels from painted ones. The
 * picture tests use a tile whose pixels all differ, so a shift, skew or wrong repeat shows at the
 * pixel where it happens; the others follow what replaces, keeps or drops the current pattern, and
 * which edge sums overflow.
 */
#include "peekbox/cTile.h"
#include "peekbox/clsDIB.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

namespace gdi = platform::gdi;
using capsilo::test::raised;

namespace {

// Column x of row y of the 5 x 2 tile: a colour of its own for each pixel.
gdi::COLORREF tileColour(int x, int y)
{
    // Pixel 4,1 is RGB(161, 102, 77). The blue of 77 keeps each tile colour apart from the canvas
    // ground.
    return gdi::RGB(uint8_t(40 * x + 1), uint8_t(100 * y + 2), 77);
}

platform::ole::Picture fiveByTwo()
{
    const gdi::HBITMAP bitmap = capsilo::test::makeBitmap(5, 2, [](int x, int y) {
        const gdi::COLORREF c = tileColour(x, y);
        // A COLORREF has red in its low byte, but a 32-bit bitmap pixel has blue there, so the
        // channels are put together anew.
        return uint32_t(gdi::GetRValue(c)) << 16 | uint32_t(gdi::GetGValue(c)) << 8 | gdi::GetBValue(c);
    });
    return std::make_shared<platform::ole::StdPicture>(bitmap, 0, true);
}

struct Canvas {
    clsDIB dib;
    Canvas(int w, int h)
    {
        dib.Create(w, h, clsDIB::_32_bpp);
        dib.Cls(gdi::RGB(1, 1, 1));
    }
    gdi::COLORREF at(int x, int y) const { return gdi::GetPixel(dib.hDC(), x, y); }
};

} // namespace

TEST(cTile, PictureTilesRepeatItsPixels)
{
    // Rows of 15 bytes filled up to 16: a wrong row size skews the pattern.
    cTile tile;
    ASSERT_TRUE(tile.CreatePatternFromStdPicture(fiveByTwo()));
    Canvas canvas(13, 5);
    tile.Tile(canvas.dib.hDC(), 1, 1, 11, 3);
    // The pattern starts at the area's corner, not at the canvas origin: column 6 is (6 - 1) % 5 =
    // 0 and begins the second repeat. The two checks after the loop lie just outside the area.
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 12; ++x)
            ASSERT_EQ(canvas.at(x, y), tileColour((x - 1) % 5, (y - 1) % 2)) << x << "," << y;
    EXPECT_EQ(canvas.at(0, 0), gdi::RGB(1, 1, 1));
    EXPECT_EQ(canvas.at(12, 4), gdi::RGB(1, 1, 1));
}

TEST(cTile, AdjacentTilesJoinUnlessTheOriginIsReset)
{
    cTile tile;
    ASSERT_TRUE(tile.CreatePatternFromStdPicture(fiveByTwo()));
    Canvas joined(6, 2), restarted(6, 2);
    // Two strips 3 wide are laid side by side. At x = 3 the joined canvas goes on with tile column
    // 3, while the restarted one begins again at column 0.
    for (int left : { 0, 3 }) {
        tile.Tile(joined.dib.hDC(), left, 0, 3, 2, false);
        tile.Tile(restarted.dib.hDC(), left, 0, 3, 2, true);
    }
    for (int x = 0; x < 6; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(joined.at(x, 0), tileColour(x % 5, 0));
        EXPECT_EQ(restarted.at(x, 0), tileColour(x % 3, 0));
    }
}

TEST(cTile, HatchesAndSolidsTakeSystemColours)
{
    const gdi::COLORREF face = platform::ole::GetSysColor(platform::ole::COLOR_BTNFACE);
    cTile tile;
    // The high bit marks a system colour and the low byte is its index: 15 is the button face, and
    // 8, used further down, is the window text.
    ASSERT_TRUE(tile.CreatePatternFromHatchBrush(cTile::brHorizontal, 0x8000000F));
    Canvas canvas(8, 8);
    // With a transparent background the gaps between hatch lines leave the ground as it was; an
    // opaque one would fill them with the background colour.
    gdi::SetBkMode(canvas.dib.hDC(), gdi::TRANSPARENT);
    tile.Tile(canvas.dib.hDC(), 0, 0, 8, 8);
    int lines = 0;
    for (int y = 0; y < 8; ++y) {
        const gdi::COLORREF c = canvas.at(0, y);
        EXPECT_TRUE(c == face || c == gdi::RGB(1, 1, 1)) << y;
        lines += c == face;
        EXPECT_EQ(canvas.at(7, y), c) << "a horizontal hatch";
    }
    // The hatch repeats after 8 rows, so 8 rows hold exactly one line.
    EXPECT_EQ(lines, 1);

    ASSERT_TRUE(tile.CreatePatternFromSolidColor(0x80000008));
    tile.Tile(canvas.dib.hDC(), 2, 2, 1, 1);
    EXPECT_EQ(canvas.at(2, 2), platform::ole::GetSysColor(platform::ole::COLOR_WINDOWTEXT));
}

TEST(cTile, WithoutAPatternNothingIsDrawn)
{
    Canvas canvas(4, 4);
    cTile tile;
    tile.Tile(canvas.dib.hDC(), 0, 0, 4, 4);
    EXPECT_EQ(canvas.at(1, 1), gdi::RGB(1, 1, 1));

    ASSERT_TRUE(tile.CreatePatternFromSolidColor(gdi::RGB(9, 9, 9)));
    // The Windows hatch styles run from 0 to 5, so 6 is refused. The old pattern is given up
    // before the failure, and the Tile call below draws nothing.
    EXPECT_FALSE(tile.CreatePatternFromHatchBrush(static_cast<cTile::HatchBrushStyleCts>(6), 0));
    tile.Tile(canvas.dib.hDC(), 0, 0, 4, 4);
    EXPECT_EQ(canvas.at(1, 1), gdi::RGB(1, 1, 1)) << "a failed pattern took the old one";

    ASSERT_TRUE(tile.CreatePatternFromSolidColor(gdi::RGB(9, 9, 9)));
    // Unlike the refused hatch style, a picture without a bitmap counts as success and leaves the
    // solid pattern in place.
    EXPECT_TRUE(tile.CreatePatternFromStdPicture(std::make_shared<platform::ole::StdPicture>(0, 0, false)))
        << "what is no bitmap keeps the pattern";
    tile.DestroyPattern();
    tile.Tile(canvas.dib.hDC(), 0, 0, 4, 4);
    EXPECT_EQ(canvas.at(1, 1), gdi::RGB(1, 1, 1));
}

TEST(cTile, FailuresRaiseTheirErrors)
{
    cTile tile;
    EXPECT_EQ(raised([&] { tile.CreatePatternFromStdPicture(nullptr); }), 91);
    // A pattern is set first, because Tile draws nothing without one.
    ASSERT_TRUE(tile.CreatePatternFromSolidColor(0));
    Canvas canvas(2, 2);
    EXPECT_EQ(raised([&] { tile.Tile(canvas.dib.hDC(), 0x7FFFFFF0, 0, 0x10, 1); }), 6);
    EXPECT_EQ(raised([&] { tile.Tile(canvas.dib.hDC(), 0, 1, 1, 0x7FFFFFFF); }), 6);
    // The largest right edge that fits: 0x7FFFFFF0 + 0xF is 0x7FFFFFFF, whereas the 0x10 above
    // goes one past it. The 0 stands for no error raised.
    EXPECT_EQ(raised([&] { tile.Tile(canvas.dib.hDC(), 0x7FFFFFF0, 0, 0xF, 1); }), 0);
}
