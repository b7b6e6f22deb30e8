/*
 * Checks two ModRegions steps that paint over parts of a captured image: marking rounded corners
 * and filling what lies outside a window's region. A test puts a picture with a known pixel
 * function into the form's picture box, runs one step on it and compares the pixels now in the box
 * with that function. The differing pixels must equal a set the test works out itself, so a
 * surplus pixel fails as surely as a missing one. bufferShowing has to run before changedPixels,
 * which relies on the function it stored.
 */
#include "app/capture/ModRegions.h"
#include "app/imaging/KeyColor.h"
#include "platform/gdi/GdiRaii.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace platform::desktop;
using capsilo::test::screenPixel;

namespace {

using Pixel = std::pair<int, int>; // x, y

class RegionCutOut : public capsilo::test::ScreenCopyTest {
protected:
    // The buffer as a capture source leaves it: no border, its picture w x h
    // pixels of the function.
    platform::forms::PictureBox& bufferShowing(
        int w, int h, const capsilo::test::PixelFunction& f = [](int x, int y) { return screenPixel(x, y); })
    {
        shown_ = f;
        platform::forms::PictureBox& box = *form.CapturedPic;
        box.BorderStyle(0);
        box.Picture(platform::ole::OleCreatePictureIndirect(
            { 20, platform::ole::PICTYPE_BITMAP, capsilo::test::makeBitmap(w, h, f), 0 }, true));
        return box;
    }

    // Every pixel of the image that differs from the picture shown, each
    // expected in the colour.
    std::set<Pixel> changedPixels(platform::forms::PictureBox& box, uint32_t colour) const
    {
        std::set<Pixel> changed;
        for (int y = 0; y < box.clientHeightPixels(); ++y)
            for (int x = 0; x < box.clientWidthPixels(); ++x) {
                const uint32_t p = platform::gdi::GetPixel(box.hDC(), x, y);
                // A pixel painted in the very colour it had before counts as unchanged, so the
                // mark colour must not occur in the picture where painting is expected.
                if (p != rgbOf(shown_(x, y))) {
                    EXPECT_EQ(p, colour) << x << ", " << y;
                    changed.insert({ x, y });
                }
            }
        return changed;
    }

    // 0x00RRGGBB as a COLORREF.
    static uint32_t rgbOf(uint32_t rrggbb)
    {
        // GetPixel answers with red in the low byte, while the pixel functions put blue there:
        // 0x336699 becomes 0x996633.
        return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
    }

private:
    capsilo::test::PixelFunction shown_;
};

// The corner pixels of a w x h picture, clipped to it.
std::set<Pixel> cornerPattern(int w, int h)
{
    const std::vector<Pixel> topLeft { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 0, 1 }, { 1, 1 },
        { 2, 1 }, { 0, 2 }, { 1, 2 }, { 0, 3 }, { 0, 4 } };
    // Counted from the bottom-left and bottom-right corners: (0, 0) is the
    // last row's outermost pixel.
    const std::vector<Pixel> bottomLeft { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 },
        { 0, 3 } };
    const std::vector<Pixel> bottomRight { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 0, 1 }, { 1, 1 },
        { 0, 2 }, { 1, 2 }, { 0, 3 } };
    // A set, because the patterns overlap in low pictures. At 20 x 2 the top and bottom patterns
    // share pixels on both sides, and 17 distinct ones remain: 10 in the upper row and 7 in the
    // lower.
    std::set<Pixel> all;
    auto add = [&](int x, int y) {
        // Drops pattern rows that a low picture lacks: at height 3, y = 3 counted from the bottom
        // lands on -1.
        if (x >= 0 && y >= 0 && x < w && y < h)
            all.insert({ x, y });
    };
    for (auto [x, y] : topLeft) {
        add(x, y);
        add(w - 1 - x, y);
    }
    for (auto [x, y] : bottomLeft)
        add(x, h - 1 - y);
    for (auto [x, y] : bottomRight)
        add(w - 1 - x, h - 1 - y);
    return all;
}

TEST_F(RegionCutOut, RoundedCornersAreMarkedWithTheFixedPatternsAtEveryHeight)
{
    constexpr uint32_t kMark = 0x123456;
    const int w = 20;
    // Under 16 pixels the probe (0, 15) lies outside and reads as invalid.
    for (int h : { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 40 }) {
        platform::forms::PictureBox& box = bufferShowing(w, h);
        // Starts from twips, so that the vbPixels check below proves the marking itself switched
        // the scale mode.
        box.ScaleMode(platform::forms::vbTwips);
        ModRegions::MarkVistaCorners(box, kMark);
        EXPECT_EQ(changedPixels(box, kMark), cornerPattern(w, h)) << "height " << h;
        EXPECT_EQ(box.ScaleMode(), platform::forms::vbPixels) << "height " << h;
    }
    // 12 at each top corner, 7 bottom left, 9 bottom right.
    EXPECT_EQ(cornerPattern(w, 40).size(), 12u + 12u + 7u + 9u);
}

TEST_F(RegionCutOut, ASquareEdgeOrAOneRowPictureIsLeftAlone)
{
    const struct {
        const char* name;
        int height;
        capsilo::test::PixelFunction pixels;
    } cases[] = {
        { "one colour down the left edge", 40, [](int, int) { return 0x336699u; } },
        // Both probes lie outside and read alike.
        { "a single row", 1, [](int x, int y) { return screenPixel(x, y); } },
    };
    for (const auto& c : cases) {
        platform::forms::PictureBox& box = bufferShowing(20, c.height, c.pixels);
        // A picture that gets no marks must keep its scale mode too.
        box.ScaleMode(platform::forms::vbTwips);
        ModRegions::MarkVistaCorners(box, 0x123456);
        EXPECT_TRUE(changedPixels(box, 0x123456).empty()) << c.name;
        EXPECT_EQ(box.ScaleMode(), platform::forms::vbTwips) << c.name;
    }
}

TEST_F(RegionCutOut, KeyColourFillsExactlyWhatLiesOutsideTheWindowShape)
{
    FakeDesktop::Window shaped;
    // 60 x 40 pixels, smaller than the 80 x 70 buffer, so the box must also be cut down to the
    // window's size.
    shaped.facts.rect = shaped.facts.client = { 100, 100, 160, 140 };
    shaped.facts.visible = true;
    // A body with a tab below it, and a hole in the body.
    shaped.shape
        = { { 0, 0, 60, 10 }, { 0, 10, 20, 20 }, { 30, 10, 60, 20 }, { 0, 20, 60, 30 }, { 10, 30, 25, 40 } };
    const HWND hwnd = desktop->addWindow(shaped);
    platform::forms::PictureBox& box = bufferShowing(80, 70);
    // Counted once the picture is in place, since that brings a bitmap of its own; an equal count
    // afterwards means the fill left no GDI object behind.
    const size_t objects = platform::gdi::GdiObjectCount();

    ModRegions::FillOutsideWindowRegion(hwnd, box);

    EXPECT_EQ(platform::gdi::GdiObjectCount(), objects);
    ASSERT_EQ(box.clientWidthPixels(), 60);
    ASSERT_EQ(box.clientHeightPixels(), 40);
    std::set<Pixel> outside;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // The shape's rectangles exclude their right and bottom edges. That leaves 100 pixels
            // in the hole and 450 beside the tab, which is 15 pixels wide.
            const bool inHole = y >= 10 && y < 20 && x >= 20 && x < 30;
            const bool besideTab = y >= 30 && (x < 10 || x >= 25);
            if (inHole || besideTab)
                outside.insert({ x, y });
        }
    EXPECT_EQ(changedPixels(box, static_cast<uint32_t>(KeyColor)), outside);
}

TEST_F(RegionCutOut, AnUnshapedWindowKeepsItsWholeRectangle)
{
    // Having no region must not be taken for having an empty one, which would paint all 50 x 30
    // pixels in the key colour.
    const HWND hwnd = addWindow("Plain", "plain", { 100, 100, 150, 130 });
    platform::forms::PictureBox& box = bufferShowing(80, 70);
    ModRegions::FillOutsideWindowRegion(hwnd, box);
    EXPECT_EQ(box.clientWidthPixels(), 50);
    EXPECT_EQ(box.clientHeightPixels(), 30);
    EXPECT_TRUE(changedPixels(box, static_cast<uint32_t>(KeyColor)).empty());
}

} // namespace
