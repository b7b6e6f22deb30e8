/*
 * Draws text through the GDI functions onto small in-memory canvases and judges the result by its
 * pixels, its measured extents and the font metrics. A Page supplies paper, a selected font and
 * ink; tests that need the whole text cell switch to OPAQUE, so that the green background marks it
 * and marked() returns its rectangle. Expected positions are computed from extent() in the same
 * font, not from fixed glyph widths. Drawings to be compared get a Page each, because marks stay
 * on the canvas.
 */
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

// A pixel word has red in bits 16 to 23, while RGB() puts red in the lowest byte. The same ink is
// therefore 0x00800000 here and RGB(0x80, 0, 0) when handed to SetTextColor.
constexpr std::uint32_t kPaper = 0x00FFFFFF, kInk = 0x00800000; // ink is RGB(0x80, 0, 0)

// Owns the font it creates and keeps it selected into dc for its whole life, so text calls on dc
// need no further set-up.
struct Page : GdiCanvas {
    explicit Page(int w = 200, int h = 60, LOGFONT font = arial(-16))
        : GdiCanvas(w, h)
    {
        fill(kPaper);
        // The parameter hides the member of the same name, hence this->font here and in the next
        // statement.
        this->font = CreateFontIndirect(font);
        old = SelectObject(dc, this->font);
        SetTextColor(dc, RGB(0x80, 0, 0));
        // Green differs from both paper and ink, so an opaque cell counts as marked without adding
        // to count(kInk).
        SetBkColor(dc, RGB(0, 0xFF, 0));
        SetBkMode(dc, TRANSPARENT);
    }
    ~Page()
    {
        // The old font goes back first, because a font must not be deleted while it is selected.
        // The base class is destroyed after this body, so dc is still there.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    static LOGFONT arial(int height)
    {
        LOGFONT f;
        f.lfHeight = height;
        f.lfFaceName = "Arial";
        return f;
    }
    // The smallest rectangle holding every pixel that is not paper.
    RECT marked(std::uint32_t paper = kPaper) const
    {
        // Starts inside out, so the first marked pixel replaces all four sides. If nothing is
        // marked, these extreme values come back unchanged. Right and bottom are exclusive: a
        // single mark at 5,7 gives 5,7,6,8.
        RECT r { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if ((word(x, y) & 0xFFFFFF) != paper) {
                    r = { std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                        std::max<LONG>(r.bottom, y + 1) };
                }
        return r;
    }
    int count(std::uint32_t colour) const
    {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                n += (word(x, y) & 0xFFFFFF) == colour;
        return n;
    }
    HFONT font;
    HGDIOBJ old;
};

// Turns a rectangle into text, which EXPECT_EQ can compare and print in a readable form.
std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

SIZE extent(HDC dc, std::string_view s)
{
    // A failing call is recorded but does not end the test; the size starts at zero for that case.
    SIZE size {};
    EXPECT_TRUE(GetTextExtentPoint32(dc, s, &size));
    return size;
}

} // namespace

TEST(GdiText, GlyphsAreTwoColouredAndNeverAntialiased)
{
    Page page;
    ASSERT_TRUE(TextOut(page.dc, 5, 5, "Wagon & Co. 123"));
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            colours.insert(page.word(x, y) & 0xFFFFFF);
    // Equality of the sets is the point: one blended edge pixel would add a third colour and fail.
    EXPECT_EQ(colours, (std::set<std::uint32_t> { kPaper, kInk }));
    EXPECT_GT(page.count(kInk), 50);
}

TEST(GdiText, OpaqueCellIsTheExtentPlacedByTheAlignment)
{
    struct Case {
        const char* name;
        UINT align;
        int x, y;
        // A small formula, decoded below by its beginning and its end, not printed or evaluated.
        const char* expected; // left,top from the extent w x h
    };
    const Case cases[] = {
        { "left top", TA_LEFT | TA_TOP, 20, 10, "x,y" },
        { "right", TA_RIGHT, 150, 10, "x-w,y" },
        { "centre", TA_CENTER, 100, 10, "x-w/2,y" },
        { "bottom", TA_BOTTOM, 20, 50, "x,y-h" },
    };
    for (const Case& c : cases) {
        // A new page for each case, since marked() would otherwise span the cells of earlier cases
        // too.
        Page page;
        SetBkMode(page.dc, OPAQUE);
        SetTextAlign(page.dc, c.align);
        TextOut(page.dc, c.x, c.y, "Hxg");
        const SIZE s = extent(page.dc, "Hxg");
        const std::string e = c.expected;
        // The prefix "x-w/2" has to be tried before "x-w", which it also starts with. The half is
        // an integer division: for x = 100 and a width of 27 the left edge is 100 - 13 = 87.
        const LONG left = e.starts_with("x-w/2") ? c.x - s.cx / 2 : e.starts_with("x-w") ? c.x - s.cx : c.x;
        const LONG top = e.ends_with("y-h") ? c.y - s.cy : c.y;
        EXPECT_EQ(text(page.marked()), text({ left, top, left + s.cx, top + s.cy })) << c.name;
    }
}

TEST(GdiText, FontSizesFollowTheLogicalFont)
{
    // Only metrics are read from these two, so the canvas size does not matter.
    Page em(10, 10, Page::arial(-20)), cell(10, 10, Page::arial(20));
    TEXTMETRIC m {};
    ASSERT_TRUE(GetTextMetrics(em.dc, &m));
    // A negative lfHeight asks for the character height, which is the cell height less the
    // internal leading.
    EXPECT_EQ(m.tmHeight - m.tmInternalLeading, 20) << "negative height: character height";
    EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
    EXPECT_TRUE(m.tmPitchAndFamily & TMPF_TRUETYPE);
    ASSERT_TRUE(GetTextMetrics(cell.dc, &m));
    EXPECT_NEAR(m.tmHeight, 20, 1) << "positive height: cell height";
    // Requested faces are mapped to substitutes, and the upper-case request shows that the lookup
    // ignores case.
    EXPECT_EQ(installedFace("Arial"), "Liberation Sans");
    EXPECT_EQ(installedFace("COURIER NEW"), "Liberation Mono");
    EXPECT_EQ(installedFace("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(installedFace("Tahoma"), "DejaVu Sans");

    LOGFONT bold = Page::arial(-16), plain = Page::arial(-16);
    bold.lfWeight = FW_BOLD;
    Page thick(200, 30, bold), thin(200, 30, plain);
    TextOut(thick.dc, 2, 2, "Heavy text");
    TextOut(thin.dc, 2, 2, "Heavy text");
    // Bold must cover over a quarter more pixels than plain: with 200 thin pixels, more than 250.
    // Both pages draw the same string at the same place.
    EXPECT_GT(thick.count(kInk), thin.count(kInk) * 5 / 4);
}

TEST(GdiText, EscapementTurnsTheLine)
{
    LOGFONT up = Page::arial(-14);
    // Escapement counts tenths of a degree anticlockwise, so 900 is a quarter turn and the line
    // runs upwards from its reference point. That is why the text starts at y = 190 on a page 200
    // high.
    up.lfEscapement = 900;
    Page page(60, 200, up);
    SetBkMode(page.dc, OPAQUE);
    TextOut(page.dc, 10, 190, "Upwards");
    const RECT r = page.marked();
    const SIZE s = extent(page.dc, "Upwards");
    // Turned by 90 degrees, the extent's width appears as height and its height as width.
    EXPECT_NEAR(r.bottom - r.top, s.cx, 2) << "the advance runs up the page";
    EXPECT_NEAR(r.right - r.left, s.cy, 2);
    // The bottom is exclusive, so 191 still allows a mark in row 190, the row of the reference
    // point.
    EXPECT_LE(r.bottom, 191);
    EXPECT_GE(r.left, 9);
}

TEST(GdiText, DrawTextMeasures)
{
    Page page;
    const SIZE word = extent(page.dc, "Word");
    TEXTMETRIC m {};
    GetTextMetrics(page.dc, &m);
    struct Case {
        const char* name;
        const char* text;
        UINT format;
        // The width of the rectangle passed in; the two expected values are what DT_CALCRECT must
        // leave behind.
        LONG width;
        LONG expectedWidth, expectedHeight;
    };
    // For the word break, word.cx + 2 has room for one word only, and the blank at each break does
    // not count towards the width. A width of 0 cannot hold even one word, so the result becomes
    // wider than the input. In single-line mode the line break characters take no width.
    const Case cases[] = {
        { "one line", "Word", DT_CALCRECT, 500, word.cx, m.tmHeight },
        { "own line breaks", "Word\r\nWord\nWord", DT_CALCRECT, 500, word.cx, 3 * m.tmHeight },
        { "single line ignores breaks", "Wo\r\nrd", DT_CALCRECT | DT_SINGLELINE, 500, word.cx, m.tmHeight },
        { "word break at blanks", "Word Word Word", DT_CALCRECT | DT_WORDBREAK, word.cx + 2, word.cx,
            3 * m.tmHeight },
        { "too narrow grows to the widest word", "Word Word", DT_CALCRECT | DT_WORDBREAK, 0, word.cx,
            2 * m.tmHeight },
        { "a mnemonic sign is not drawn", "&Wo&rd", DT_CALCRECT, 500, word.cx, m.tmHeight },
        { "empty text", "", DT_CALCRECT, 500, 0, 0 },
    };
    for (const Case& c : cases) {
        // Left and top are non-zero to show that measuring moves only the right and bottom sides.
        RECT r { 10, 20, 10 + c.width, 20 };
        const int h = DrawText(page.dc, c.text, &r, c.format);
        EXPECT_EQ(h, c.expectedHeight) << c.name;
        EXPECT_EQ(text(r), text({ 10, 20, 10 + c.expectedWidth, 20 + c.expectedHeight })) << c.name;
    }
    RECT amp { 0, 0, 500, 0 };
    DrawText(page.dc, "&&", &amp, DT_CALCRECT);
    EXPECT_EQ(amp.right, extent(page.dc, "&").cx) << "&& stands for &";
    RECT kept { 0, 0, 500, 0 };
    DrawText(page.dc, "&W", &kept, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(kept.right, extent(page.dc, "&W").cx);
    RECT cut { 0, 0, 60, 0 };
    DrawText(
        page.dc, "A long caption that does not fit", &cut, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The two bounds together demand a caption that was shortened but still fills over half of the
    // 60 pixels.
    EXPECT_LE(cut.right, 60) << "cut and ended with an ellipsis";
    EXPECT_GT(cut.right, 30);
    EXPECT_EQ(page.count(kInk), 0) << "DT_CALCRECT draws nothing";
}

TEST(GdiText, DrawTextPlacesAndClips)
{
    Page page;
    SetBkMode(page.dc, OPAQUE);
    RECT box { 20, 10, 180, 50 };
    const SIZE s = extent(page.dc, "Mid");
    DrawText(page.dc, "Mid", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The box is 160 by 40. A cell of 27 by 18 would start at 20 + 133 / 2 = 86 and 10 + 22 / 2 =
    // 21, both halves rounded down.
    const LONG left = 20 + (160 - s.cx) / 2, top = 10 + (40 - s.cy) / 2;
    EXPECT_EQ(text(page.marked()), text({ left, top, left + s.cx, top + s.cy }));

    Page clipped;
    SetBkMode(clipped.dc, OPAQUE);
    RECT small { 10, 10, 30, 20 };
    DrawText(clipped.dc, "Clipped text", &small, DT_LEFT);
    // The text cell is larger than this 20 by 10 rectangle in both directions, so clipping leaves
    // exactly the rectangle filled.
    EXPECT_EQ(text(clipped.marked()), text(small)) << "nothing outside the rectangle";
    Page unclipped;
    SetBkMode(unclipped.dc, OPAQUE);
    DrawText(unclipped.dc, "Clipped text", &small, DT_LEFT | DT_NOCLIP);
    EXPECT_EQ(unclipped.marked().right, 10 + extent(unclipped.dc, "Clipped text").cx);

    Page aligned;
    SetBkMode(aligned.dc, OPAQUE);
    SetTextAlign(aligned.dc, TA_CENTER);
    RECT at { 100, 10, 190, 40 };
    DrawText(aligned.dc, "Mid", &at, DT_NOCLIP);
    // The extent measured on the first page holds here because both pages use the default font.
    EXPECT_EQ(aligned.marked().left, 100 - s.cx / 2) << "the line is centred on the rectangle's left edge";
}

TEST(GdiText, TextFarOutsideDrawsNothingOutside)
{
    // INT_MIN is the one height whose negation does not fit an int.
    LOGFONT huge = Page::arial(INT_MIN);
    Page page(20, 20, huge);
    TextOut(page.dc, INT_MAX, INT_MIN, "far away");
    TextOut(page.dc, INT_MIN, INT_MAX, "far away");
    SetBkMode(page.dc, OPAQUE);
    TextOut(page.dc, -5, -5, "Big");
    // The width of this rectangle is 2^32 - 1, more than a LONG can hold, so centring and wrapping
    // meet the extreme case.
    RECT r { INT_MIN, INT_MIN, INT_MAX, INT_MAX };
    DrawText(page.dc, "Word Word Word", &r, DT_WORDBREAK | DT_CENTER);
    // Columns run from 0 to 19, which makes 20 the first one outside.
    EXPECT_EQ(GetPixel(page.dc, 20, 0), CLR_INVALID);
}

TEST(GdiText, MnemonicIsUnderlined)
{
    Page marked, plain;
    RECT r1 { 10, 10, 190, 50 }, r2 = r1;
    DrawText(marked.dc, "&Wide", &r1, DT_LEFT);
    DrawText(plain.dc, "Wide", &r2, DT_LEFT);
    TEXTMETRIC m {};
    GetTextMetrics(marked.dc, &m);
    // The baseline lies tmAscent below the top of the line at y = 10, and the underline is
    // expected one row further down.
    const int row = 10 + m.tmAscent + 1;
    const SIZE w = extent(marked.dc, "W");
    // The line spans the full advance of the W. The words are compared unmasked, so their fourth
    // byte must be 0 as well.
    for (int x = 10; x < 10 + w.cx; ++x)
        EXPECT_EQ(marked.word(x, row), kInk) << "under the W at " << x;
    EXPECT_EQ(marked.word(10 + w.cx + 1, row), kPaper) << "only the W";
    // The compared area ends above the underline row, the only place where the two pages may
    // differ.
    EXPECT_EQ(marked.picture(kInk, 0, 0, 200, row), plain.picture(kInk, 0, 0, 200, row))
        << "the glyphs are the same";
}
