// The tooltip class's messages and life: the tool record is checked, the
// settings answer as the common controls do, and the tip ends with its owner.
#include "platform/ui/ToolTipWindow.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::ui;

// The settings are asked of the same tip that the refused records were sent to, and the owner is
// destroyed last because the tip's handle ends with it.
TEST(ToolTipWindow, TheToolRecordMustBeTheFortyFourByteOneAndTheTipEndsWithItsOwner)
{
    capsilo::test::startGui();
    const Hwnd owner = CreateWindowEx(0, "Owner", "", 0, 10, 10, 80, 30);
    ASSERT_NE(owner, 0u);
    EXPECT_EQ(CreateWindowEx(0, TOOLTIPS_CLASS, "", TTS_ALWAYSTIP, 0, 0, 0, 0, 0), 0u)
        << "a tip needs an owner";
    const Hwnd tip
        = CreateWindowEx(0, "TOOLTIPS_CLASS32", "", TTS_ALWAYSTIP | TTS_BALLOON, 0, 0, 0, 0, owner);
    ASSERT_NE(tip, 0u) << "the class name is compared without case";

    // The record holds only a pointer to this text, so the string is a named local that lives
    // through all the messages.
    const std::u16string text = u"Zeile 1\nZeile 2";
    TOOLINFO tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = owner;
    tool.lpszText = text.c_str();
    struct Case {
        const char* shows;
        uint32_t size;
        uintptr_t id;
        LRESULT added;
    };
    // Each refused record has one thing wrong: the first has a valid tool but size 48, the second
    // the right size but an id that is no window. The last has both right and is added.
    const Case cases[] = {
        { "a record of another size is refused", 48, owner, 0 },
        { "a tool that is no window is refused", TTTOOLINFO_V1_SIZE, 0x7FFFFFF0, 0 },
        { "the 44-byte record of a window tool", TTTOOLINFO_V1_SIZE, owner, 1 },
    };
    for (const Case& c : cases) {
        tool.cbSize = c.size;
        tool.uId = c.id;
        EXPECT_EQ(SendMessage(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)), c.added) << c.shows;
    }
    // The message answers with the width it replaces: -1 at first, then the 240 set here.
    EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 240), -1) << "no width before";
    EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 300), 240);
    EXPECT_EQ(ownWindowLong(tip, GWL_STYLE), TTS_ALWAYSTIP | TTS_BALLOON);

    ASSERT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(isOwnWindow(tip)) << "the tip goes with its owner";
}
