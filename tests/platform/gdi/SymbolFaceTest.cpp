// The built-in glyphs of the window-control symbol face: arrows and boxes
// where any installed face would draw digits.
#include "tests/platform/gdi/GdiCanvas.h"

#include "platform/gdi/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

// The glyph of one character in a 14-pixel cell: for each row, the run of
// ink pixels as "first-last" ("" for an empty row).
std::vector<std::string> glyphRows(const std::string& text, const std::string& face = "Marlett")
{
    // A little larger than the 14-pixel cell, so ink just right of it or below it is still seen.
    GdiCanvas page(20, 16);
    page.fill(kWhite);
    LOGFONT log;
    log.lfHeight = 14;
    log.lfCharSet = 2;
    log.lfFaceName = face;
    const HFONT font = CreateFontIndirect(log);
    const HGDIOBJ old = SelectObject(page.dc, font);
    // With a transparent background only the glyph itself changes the page, so any pixel that is
    // not white counts as ink.
    SetBkMode(page.dc, TRANSPARENT);
    SetTextColor(page.dc, 0);
    RECT r { 0, 0, 20, 16 };
    DrawText(page.dc, text, &r, DT_WORDBREAK);
    // The font has to leave the DC before it is deleted.
    SelectObject(page.dc, old);
    DeleteObject(font);
    std::vector<std::string> rows;
    for (int y = 0; y < 16; ++y) {
        // -1 means no ink yet. Only the outermost ink pixels are kept, so a gap inside a row does
        // not show: ink at 4 and 10 alone also gives "4-10".
        int first = -1, last = -1;
        for (int x = 0; x < 20; ++x)
            if ((page.word(x, y) & 0xFFFFFF) != kWhite) {
                first = first < 0 ? x : first;
                last = x;
            }
        rows.push_back(first < 0 ? "" : std::to_string(first) + "-" + std::to_string(last));
    }
    return rows;
}

// Drops the empty rows, so shapes are compared without regard to their height in the cell; empty
// rows between inked ones vanish too.
std::vector<std::string> inked(const std::vector<std::string>& rows)
{
    std::vector<std::string> out;
    for (const std::string& r : rows)
        if (!r.empty())
            out.push_back(r);
    return out;
}

} // namespace

TEST(SymbolFace, TheDropDownDigitsDrawArrowsCentredInTheCell)
{
    struct Case {
        const char* shows;
        std::string text;
        std::vector<std::string> rows;
    };
    // The large triangle's rows are 7, 5, 3 and 1 pixels wide, each centred on column 7, half of
    // the 14-pixel cell.
    const Case cases[] = {
        { "6 is the downward triangle, narrowing row by row", "6", { "4-10", "5-9", "6-8", "7-7" } },
        { "5 points up", "5", { "7-7", "6-8", "5-9", "4-10" } },
        { "9 is the small downward triangle", "9", { "5-9", "6-8", "7-7" } },
        { "- is a bar, as a negative symbol's first character", "-", { "3-10", "3-10" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(inked(glyphRows(c.text)), c.rows) << c.shows;
}

TEST(SymbolFace, OnlyTheFirstCharacterCountsAndOtherFacesStillDrawDigits)
{
    const std::vector<std::string> arrow = glyphRows("6");
    const std::vector<std::string> viaSubstitute = glyphRows("6", "Tahoma");
    EXPECT_NE(inked(arrow), inked(viaSubstitute)) << "a text face draws the digit";
    // Makes sure the difference above comes from a drawn digit, not from a face that drew nothing.
    EXPECT_FALSE(inked(viaSubstitute).empty());
    EXPECT_TRUE(inked(glyphRows("a")).empty()) << "letters have no built-in glyph";
    // Two inked rows are expected; their columns are not checked here.
    EXPECT_EQ(inked(glyphRows("0")).size(), 2u) << "0 is the low bar of the minimise box";
}
