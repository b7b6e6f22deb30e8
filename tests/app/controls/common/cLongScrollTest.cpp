/*
 * Checks how a scroll bar's 16-bit position stands in for a 32-bit value held by a wrapper object.
 * The tests attach the wrapper to a bar on a loaded form, then drive one side and read the other:
 * setting the wrapper's value moves the bar, and moving the bar changes the value. The fixture
 * counts the Change callbacks, so a test that measures them resets the count once its range is set
 * up.
 */
#include "app/controls/common/cLongScroll.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

using namespace platform::forms;
using capsilo::test::raised;

namespace {

class ScrollHost : public Form {
public:
    ScrollHost()
        : Form("ScrollHost")
    {
    }
    // These pointers are null until createControls has run.
    HScrollBar* across = nullptr;
    VScrollBar* down = nullptr;
    TextBox* text = nullptr;

protected:
    void createControls() override
    {
        across = &add<HScrollBar>("hsbRange");
        down = &add<VScrollBar>("vsbRange");
        text = &add<TextBox>("txtNoBar");
    }
};

class LongScroll : public capsilo::test::LoadedFormTest<ScrollHost> {
protected:
    void SetUp() override
    {
        LoadedFormTest::SetUp();
        wrapper.Change = [this] { ++changes; };
    }
    void TearDown() override
    {
        // The wrapper is a member of the fixture, so it must let go of the bar before the base
        // class tears down.
        wrapper.Client(nullptr);
        LoadedFormTest::TearDown();
    }
    cLongScroll wrapper;
    int changes = 0;
};

} // namespace

TEST_F(LongScroll, ValuesMapOntoTheBarAndLeaveItsEndsOnlyAtTheRangesEnds)
{
    wrapper.Client(form.across);
    EXPECT_EQ(form.across->Max(), 32767);
    EXPECT_EQ(form.across->LargeChange(), 10);
    struct Case {
        const char* name;
        int32_t min, max, value;
        int32_t stored;
        int16_t position;
    };
    // The position is the value's share of the range times 32767: 500000 of 1000000 gives 16383.5,
    // which rounds to the even 16384. Values inside the range keep off the bar's ends: 1 would
    // round to 0 but gets 1, and 999999 would round to 32767 but gets 32766.
    const Case cases[] = {
        { "a half goes to the even neighbour", 0, 1000000, 500000, 500000, 16384 },
        { "one above the start pushes the thumb off the end", 0, 1000000, 1, 1, 1 },
        { "the start itself stands at the end", 0, 1000000, 0, 0, 0 },
        { "one below the end stays off it", 0, 1000000, 999999, 999999, 32766 },
        { "below the range is stored as its start", 0, 100, -5, 0, 0 },
        { "a reversed range starts at its larger end", 100, 0, 100, 100, 0 },
        { "a reversed range's smaller end lies at the bar's end", 100, 0, 0, 0, 32767 },
    };
    for (const Case& c : cases) {
        wrapper.Min(c.min);
        wrapper.Max(c.max);
        // Min and Max can move the value to fit the new range, so counting starts after them.
        changes = 0;
        wrapper.Value(c.value);
        EXPECT_EQ(wrapper.Value(), c.stored) << c.name;
        EXPECT_EQ(form.across->Value(), c.position) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
    }
    changes = 0;
    wrapper.Value(wrapper.Value());
    EXPECT_EQ(changes, 1) << "the same value raises Change too";
}

TEST_F(LongScroll, BarMovesStepByTheWrappersChangesOrMapBack)
{
    wrapper.Client(form.down);
    struct Case {
        const char* name;
        int32_t min, max, start;
        int move; // of the bar
        int32_t expected;
    };
    // A bar move of 1 counts as SmallChange and a move of 10 as LargeChange, whatever distance
    // they cover on the bar. A move of 5 is neither: 16384 + 5 = 16389, and 16389 / 32767 of
    // 1000000 is 500168 rounded.
    const Case cases[] = {
        { "an arrow step", 0, 1000000, 500000, 1, 501000 },
        { "a track step", 0, 1000000, 500000, 10, 550000 },
        { "a step back", 0, 1000000, 500000, -10, 450000 },
        { "a step stops at the end", 0, 1000000, 999999, 1, 1000000 },
        { "a reversed range steps down", 100000, 0, 50000, 1, 49000 },
        { "any other move maps back", 0, 1000000, 500000, 5, 500168 },
    };
    for (const Case& c : cases) {
        wrapper.Min(c.min);
        wrapper.Max(c.max);
        wrapper.SmallChange(1000);
        wrapper.LargeChange(50000);
        wrapper.Value(c.start);
        changes = 0;
        // From 999999 the bar stands at 32766, which leaves room for this one step to 32767.
        form.down->Value(static_cast<int16_t>(form.down->Value() + c.move));
        EXPECT_EQ(wrapper.Value(), c.expected) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
    }
}

TEST_F(LongScroll, NoScrollBarNoClient)
{
    wrapper.Client(form.across);
    try {
        wrapper.Client(form.text);
        ADD_FAILURE() << "a text box was taken";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(static_cast<uint32_t>(e.number()), 0x80040201u);
        EXPECT_EQ(e.source(), "CLongScroll");
        EXPECT_EQ(e.description(), "Client object must be a scrollbar.");
    }
    EXPECT_EQ(wrapper.Client(), form.across) << "the previous client stays";

    cLongScroll unassigned;
    // The value 0 lies within the new range, so nothing has to move and no client is needed.
    unassigned.Max(100);
    EXPECT_EQ(raised([&] { unassigned.Value(50); }), platform::core::vbErrObjectNotSet);
    EXPECT_EQ(unassigned.Value(), 0);
    EXPECT_EQ(raised([&] { unassigned.Min(10); }), platform::core::vbErrObjectNotSet)
        << "a range that moves the value needs the client too";

    cLongScroll wide;
    wide.Client(form.down);
    wide.Min(-2000000000);
    wide.Max(2000000000);
    // The range spans 4000000000, more than a signed 32-bit number holds.
    EXPECT_EQ(raised([&] { wide.Value(5); }), platform::core::vbErrOverflow);
    EXPECT_EQ(wide.Value(), 0) << "nothing changes";
    wide.Client(nullptr);
}
