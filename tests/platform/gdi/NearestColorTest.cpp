/*
 * Checks which colour GetNearestColor reports for surfaces of different depths. DepthContext sets
 * up a memory context of the wanted depth, and a table of cases asks it for one colour each. The
 * last test passes handles that are not device contexts and expects CLR_INVALID.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

using namespace platform::gdi;

namespace {

// A memory context holding a new DIB section of the depth (two grey and a
// red entry in the table of an 8-bit one), or the fresh context's own
// monochrome bitmap for depth 1.
class DepthContext {
public:
    explicit DepthContext(int bpp)
        : dc_(CreateCompatibleDC(0))
    {
        if (bpp == 1)
            return;
        BITMAPINFO info {};
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = 4;
        // Entries are blue, green, red, so the third one is red 250, which reads 0x0000FA as a
        // COLORREF.
        info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
        info.bmiHeader.biClrUsed = bpp == 8 ? 3 : 0;
        info.bmiColors[0] = { 40, 40, 40, 0 };
        info.bmiColors[1] = { 200, 200, 200, 0 };
        info.bmiColors[2] = { 0, 0, 250, 0 };
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits));
        previous_ = SelectObject(dc_.get(), bitmap_.get());
    }
    ~DepthContext()
    {
        // Members are destroyed after this body, the bitmap before the context, and a bitmap still
        // selected cannot be deleted. For depth 1 nothing was selected and previous_ is 0.
        if (previous_)
            SelectObject(dc_.get(), previous_);
    }
    HDC dc() const { return dc_.get(); }

private:
    UniqueDC dc_;
    UniqueGdiObject bitmap_;
    HGDIOBJ previous_ = 0;
};

} // namespace

TEST(GdiNearestColor, TrueColourKeepsTheColourAndFewerBitsTakeTheNearest)
{
    // Red 0xE0 is 26 away from the red entry but 200 off in green and blue from the light grey, so
    // red wins. 0x30 lies 8 from the dark grey's 0x28.
    const struct {
        const char* name;
        int bpp;
        COLORREF in, out;
    } cases[] = {
        { "32 bits keep it", 32, 0x123456, 0x123456 },
        { "24 bits keep it", 24, 0x010101, 0x010101 },
        { "the top byte goes", 32, 0x7F000001, 0x000001 },
        { "8 bits: the nearest entry", 8, 0x0000E0, 0x0000FA },
        { "8 bits: dark grey", 8, 0x303030, 0x282828 },
        { "monochrome: black", 1, 0x303030, 0x000000 },
        { "monochrome: white", 1, 0xA0C0E0, 0xFFFFFF },
    };
    for (const auto& c : cases) {
        const DepthContext context(c.bpp);
        EXPECT_EQ(GetNearestColor(context.dc(), c.in), c.out) << c.name;
    }
}

TEST(GdiNearestColor, NoContextGivesInvalid)
{
    EXPECT_EQ(GetNearestColor(0, 0x123456), CLR_INVALID);
    // A live handle of another kind must be refused like a null one.
    const UniqueGdiObject brush(CreateSolidBrush(0));
    EXPECT_EQ(GetNearestColor(brush.get(), 0x123456), CLR_INVALID);
}
