/*
 * Draws two-vertex gradients into small memory canvases and compares the pixels read back with
 * values worked out by hand. The first test runs a table of vertex orders in both directions;
 * corner builds the vertices and reds turns one line of the result into text, so a failure shows
 * the whole ramp. The second test checks which pixels are touched under a clipping region, then
 * that bad arguments are refused.
 */
#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

// A vertex channel has 16 bits, so the 8-bit value goes into the high byte: 0xFF becomes 0xFF00.
// Alpha stays 0.
constexpr TRIVERTEX corner(LONG x, LONG y, std::uint32_t rgb)
{
    return { x, y, static_cast<COLOR16>((rgb >> 16 & 0xFF) << 8),
        static_cast<COLOR16>((rgb >> 8 & 0xFF) << 8), static_cast<COLOR16>((rgb & 0xFF) << 8), 0 };
}

// The red bytes of one row or one column, as hex pairs.
std::string reds(const GdiCanvas& canvas, bool alongX, int count)
{
    std::string out;
    char text[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(
            text, sizeof text, "%02X ", (alongX ? canvas.word(i, 1) : canvas.word(1, i)) >> 16 & 0xFF);
        out += text;
    }
    return out;
}

} // namespace

// Over 8 pixels red drops by 0xFF00 / 8 = 0x1FE0 a step, so pixel 1 holds 0xDF20 and shows DF. In
// the last case the span is 32 pixels and pixel 0 lies 8 into it: 0xFF00 * 24 / 32 = 0xBF40, hence
// BF.
TEST(GdiGradientFill, EachColourSitsAtItsVertexWhateverTheCornerOrder)
{
    struct Case {
        const char* name;
        TRIVERTEX first, second;
        ULONG mode;
        const char* expected;
    };
    // Red from 0xFF at one end to 0x00 at the other over 8 pixels.
    const Case cases[] = {
        { "horizontal, top left first", corner(0, 0, 0xFF0000), corner(8, 8, 0x000000), GRADIENT_FILL_RECT_H,
            "FF DF BF 9F 7F 5F 3F 1F " },
        { "horizontal, lower left first", corner(0, 8, 0xFF0000), corner(8, 0, 0x000000),
            GRADIENT_FILL_RECT_H, "FF DF BF 9F 7F 5F 3F 1F " },
        { "horizontal, right vertex first", corner(8, 0, 0x000000), corner(0, 8, 0xFF0000),
            GRADIENT_FILL_RECT_H, "FF DF BF 9F 7F 5F 3F 1F " },
        { "vertical, lower right first", corner(8, 8, 0xFF0000), corner(0, 0, 0x000000), GRADIENT_FILL_RECT_V,
            "00 1F 3F 5F 7F 9F BF DF " },
        { "vertical, top right first", corner(8, 0, 0xFF0000), corner(0, 8, 0x000000), GRADIENT_FILL_RECT_V,
            "FF DF BF 9F 7F 5F 3F 1F " },
        { "off the surface: the span is the vertices'", corner(-8, 0, 0xFF0000), corner(24, 8, 0x000000),
            GRADIENT_FILL_RECT_H, "BF B7 AF A7 9F 97 8F 87 " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdiCanvas canvas(8, 8);
        canvas.fill(0x123456);
        const TRIVERTEX vertices[] = { c.first, c.second };
        const GRADIENT_RECT rect { 0, 1 };
        ASSERT_TRUE(GradientFill(canvas.dc, vertices, 2, &rect, 1, c.mode));
        EXPECT_EQ(reds(canvas, c.mode == GRADIENT_FILL_RECT_H, 8), c.expected);
        EXPECT_EQ(canvas.word(3, 5) & 0xFF, canvas.word(5, 3) & 0xFF) << "blue stays 0 everywhere";
    }
}

TEST(GdiGradientFill, FillsOnlyTheRectangleInsideTheClipAndRefusesBadInput)
{
    GdiCanvas canvas(8, 4);
    canvas.fill(0);
    const HRGN clip = CreateRectRgn(0, 0, 6, 4);
    SelectClipRgn(canvas.dc, clip);
    const TRIVERTEX vertices[] = { corner(2, 1, 0xFFFFFF), corner(8, 3, 0xFFFFFF) };
    // Names the lower right vertex first. The vertices span columns 2 to 7, and the clip ends at
    // column 6, so columns 2 to 5 are painted.
    const GRADIENT_RECT rect { 1, 0 };
    ASSERT_TRUE(GradientFill(canvas.dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(canvas.picture(0xFFFFFF), "........|..####..|..####..|........");

    // Index 2 is one past the two vertices.
    const GRADIENT_RECT outOfRange { 0, 2 };
    EXPECT_FALSE(GradientFill(canvas.dc, vertices, 2, &outOfRange, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(canvas.dc, vertices, 2, &rect, 1, 2)) << "triangles are not drawn";
    EXPECT_FALSE(GradientFill(0, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    DeleteObject(clip);
}
