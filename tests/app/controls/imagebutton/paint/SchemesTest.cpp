/*
 * Runs the functions that prepare a button model before painting, on bare models without a
 * surface. Style and scheme go in as plain fields, one call is made, and the fields it wrote are
 * compared, together with those it must leave alone. The last two tests cover the stored theme
 * answer and the bitmap depth check.
 */
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/gdi/Icons.h"
#include "platform/ole/OleColor.h"
#include "tests/app/controls/imagebutton/paint/PaintSurface.h"

#include <gtest/gtest.h>

using namespace rxbuttonPaint;
using capsilo::test::rgb;

namespace {

TEST(ImageButtonSchemes, StyleChoosesTheScheme)
{
    const struct {
        int32_t style;
        int32_t scheme;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 4, 0 }, { 6, 0 }, { 7, 0 }, { 8, 0 }, { 10, 0 }, { 3, 2 },
        { 9, 2 }, { 5, 1 }, { 11, 1 }, { 12, 1 }, { 13, 1 }, { 14, 1 } };
    for (const auto& c : cases) {
        rxbuttonModel b;
        b.ButtonStyle = c.style;
        b.ColorScheme = SchemeOlive;
        ApplyStyleScheme(b);
        EXPECT_EQ(b.ColorScheme, c.scheme) << c.style;
    }
}

TEST(ImageButtonSchemes, BackColourByStyleAndScheme)
{
    const uint32_t face = platform::ole::GetSysColor(platform::ole::COLOR_BTNFACE);
    constexpr uint32_t kKept = 0x123456;
    // A pair of style and scheme without a colour of its own must leave BackColor alone, which
    // kKept makes visible. Two colours stand both as a shift and as a number, so that neither can
    // drift: 0.06 adds 15, and 0xD4 + 15 is 0xE3.
    const struct {
        int32_t style;
        int32_t scheme;
        uint32_t back;
    } cases[] = {
        { 0, 0, face },
        { 7, 3, face },
        { 2, 0, 0xE7EBEC },
        { 2, 1, 0xDBEEF3 },
        { 2, 2, 0xFCF1F0 },
        { 2, 3, kKept },
        { 3, 2, static_cast<uint32_t>(ShiftColor(0xD4D4D4, 0.06F)) },
        { 3, 2, 0xE3E3E3 },
        { 5, 2, static_cast<uint32_t>(ShiftColor(0xBA9EA0, 0.15F)) },
        { 5, 2, 0xE0C4C6 },
        { 8, 2, 0xE3DFE0 },
        { 10, 0, 0xFFD1AD },
        { 9, 2, 0xE1D6D5 },
        { 13, 0, kKept },
        { 2, -1, kKept },
    };
    for (const auto& c : cases) {
        rxbuttonModel b;
        b.ButtonStyle = c.style;
        b.ColorScheme = c.scheme;
        b.BackColor = kKept;
        ApplySchemeColors(b);
        EXPECT_EQ(b.BackColor, c.back) << c.style << " in " << c.scheme;
    }
}

TEST(ImageButtonSchemes, CaptionFocusAndPushFollowTheStyle)
{
    for (int32_t style = 0; style <= 13; ++style) {
        rxbuttonModel b;
        b.ButtonStyle = style;
        b.ForeColor = 0x00FF00;
        // Style 5 starts with the focus rectangle on and the others with it off, so the call has
        // to clear it as well as set it.
        b.ShowFocusRect = style == 5;
        ApplySchemeColors(b);
        EXPECT_EQ(b.ForeColor, platform::ole::GetSysColor(platform::ole::COLOR_BTNTEXT)) << style;
        EXPECT_EQ(b.ShowFocusRect, style == 0 || style == 1 || style == 9) << style;
        EXPECT_EQ(b.PicturePushOnHover, style == 4) << style;
    }
    // Leaving style 4 keeps the push.
    rxbuttonModel b;
    b.ButtonStyle = 4;
    ApplySchemeColors(b);
    b.ButtonStyle = 2;
    ApplySchemeColors(b);
    EXPECT_TRUE(b.PicturePushOnHover);
}

TEST(ImageButtonSchemes, NoThemeHereAskedOncePerButton)
{
    rxbuttonModel b;
    EXPECT_FALSE(IsThemed(b));
    // With no theme library found, the second question is not reached and ThemedAsked stays false.
    EXPECT_TRUE(b.ThemeLibraryAsked);
    EXPECT_FALSE(b.ThemeLibraryFlag);
    EXPECT_FALSE(b.ThemedAsked);
    // An earlier answer stands.
    b.ThemedFlag = true;
    EXPECT_TRUE(IsThemed(b));
}

TEST(ImageButtonSchemes, AlphaBitmapsAreThirtyTwoBitBitmapsOnly)
{
    using namespace platform::gdi;
    const auto picture
        = [](HBITMAP bitmap) { return std::make_shared<platform::ole::StdPicture>(bitmap, 0, true); };
    // All pixels are zero, alpha included, and the answer is still true: the depth decides, not
    // the content.
    EXPECT_TRUE(IsAlphaBitmap(picture(capsilo::test::makeBitmap(2, 2, [](int, int) { return 0u; }))));
    EXPECT_FALSE(IsAlphaBitmap(picture(CreateBitmap(2, 2, 1, 1, nullptr))));
    BITMAPINFO info {};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    EXPECT_FALSE(IsAlphaBitmap(picture(CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0))));
    EXPECT_FALSE(IsAlphaBitmap(nullptr));
}

} // namespace
