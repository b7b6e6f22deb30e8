/*
 * Pins OleTranslateColor to a table of inputs and results, then to GetSysColor for each system
 * index, so the two cannot drift apart. A colour with a zero top byte is taken as it is; a top
 * byte of 0x80 makes the rest an index from 0 to 30.
 */
#include "platform/ole/OleColor.h"

#include <gtest/gtest.h>

using namespace platform::ole;

TEST(OleTranslateColor, PlainAndSystemColours)
{
    struct Row {
        const char* shows;
        OLE_COLOR in;
        HRESULT result;
        COLORREF out;
    } rows[] = {
        { "a plain colour passes unchanged", 0x00123456, S_OK, 0x00123456 },
        { "the first system colour, scroll bar", 0x80000000, S_OK, 0x00C8D0D4 },
        { "button face", 0x8000000F, S_OK, 0x00C8D0D4 },
        { "window background", 0x80000005, S_OK, 0x00FFFFFF },
        { "button text", 0x80000012, S_OK, 0 },
        { "tooltip background", 0x80000018, S_OK, 0x00E1FFFF },
        { "the last system colour, menu bar", 0x8000001E, S_OK, 0x00C8D0D4 },
        { "an index past the menu bar", 0x8000001F, E_INVALIDARG, 0xDEADBEEF },
        { "an index in the middle bytes", 0x80000100, E_INVALIDARG, 0xDEADBEEF },
        { "another top byte", 0x40000000, E_INVALIDARG, 0xDEADBEEF },
        { "minus one, the 'none' colour", 0xFFFFFFFF, E_INVALIDARG, 0xDEADBEEF },
    };
    for (const Row& row : rows) {
        // No successful row produces this value, so finding it afterwards shows that a rejected
        // input left the output unwritten.
        COLORREF out = 0xDEADBEEF;
        EXPECT_EQ(OleTranslateColor(row.in, &out), row.result) << row.shows;
        EXPECT_EQ(out, row.out) << row.shows;
    }
}

TEST(OleTranslateColor, SystemColourMatchesGetSysColor)
{
    for (int index = COLOR_SCROLLBAR; index <= COLOR_MENUBAR; ++index) {
        COLORREF out = 0;
        ASSERT_EQ(OleTranslateColor(0x80000000u + index, &out), S_OK);
        EXPECT_EQ(out, GetSysColor(index)) << index;
    }
    // 31 is one past COLOR_MENUBAR; an index beyond either end gives 0.
    EXPECT_EQ(GetSysColor(31), 0u);
    EXPECT_EQ(GetSysColor(-1), 0u);
}
