/*
 * Checks how sizes and positions convert between twips and pixels, for a label on a form and for
 * the form's own frame. There are 15 twips to a pixel, and controls lie on whole pixels, so a
 * value read back can differ from the one set. A change of ScaleMode changes only the unit of the
 * readings and leaves the label where it is.
 */
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScreenObject.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class Plain : public Form {
public:
    Plain()
        : Form("Plain")
    {
        StartUpPosition(vbStartUpManual);
        BorderStyle(vbBSNone);
    }
    Label* label = nullptr;

protected:
    void createControls() override { label = &add<Label>("L"); }
};

using Geometry = capsilo::test::LoadedFormTest<Plain>;

struct TwipsCase {
    const char* shows;
    double set;
    double readBack;
};

} // namespace

TEST_F(Geometry, ControlSizesInTwipsLieOnWholePixels)
{
    // Exact halves go to the even pixel count: 97.5 / 15 = 6.5 becomes 6, or 90 twips, and 112.5 /
    // 15 = 7.5 becomes 8, or 120. Others go to the nearest: 1000 / 15 = 66.67 becomes 67, or 1005.
    const TwipsCase cases[] = {
        { "a whole pixel stays", 1500, 1500 },
        { "1000 twips round up to 67 pixels", 1000, 1005 },
        { "half a pixel below an even count rounds down", 97.5, 90 },
        { "half a pixel below an odd count rounds up", 112.5, 120 },
        { "less than half a pixel is none", 7, 0 },
    };
    for (const TwipsCase& c : cases) {
        form.label->Width(c.set);
        EXPECT_EQ(form.label->Width(), c.readBack) << c.shows;
    }
}

TEST_F(Geometry, PositionsFollowTheContainersScaleMode)
{
    form.label->Move(150, 300, 1500, 450);
    EXPECT_EQ(form.label->pixelLeft(), 10);
    EXPECT_EQ(form.label->pixelTop(), 20);
    form.ScaleMode(vbPixels);
    EXPECT_EQ(form.label->Left(), 10);
    EXPECT_EQ(form.label->Height(), 30);
    // Negative positions are allowed: -4 pixels read back as -4 * 15 = -60 twips. A negative width
    // raises an error.
    form.label->Left(-4);
    form.ScaleMode(vbTwips);
    EXPECT_EQ(form.label->Left(), -60);
    EXPECT_THROW(form.ScaleMode(2), platform::core::VbError);
    EXPECT_THROW(form.label->Width(-15), platform::core::VbError);
}

TEST_F(Geometry, TheFormsFrameIsInTwipsAndItsClientAreaInItsScale)
{
    // The frame is 4500 / 15 = 300 by 3000 / 15 = 200 pixels.
    form.Move(1500, 750, 4500, 3000);
    EXPECT_EQ(form.Left(), 1500);
    EXPECT_EQ(form.Top(), 750);
    EXPECT_EQ(form.Width(), 4500);
    form.ScaleMode(vbPixels);
    // Without a border the client area is the frame.
    EXPECT_EQ(form.ScaleWidth(), 300);
    EXPECT_EQ(form.ScaleHeight(), 200);
    EXPECT_EQ(Screen().TwipsPerPixelX(), 15);
    EXPECT_GT(Screen().Width(), 0);
}
