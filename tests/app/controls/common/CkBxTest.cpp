// The check box's look and settings: which of its pictures each state
// shows, where the caption goes, what shows through, and its bag.
#include "app/controls/common/CkBx.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Form.h"
#include "platform/forms/LoadPicture.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace platform::forms;
using platform::core::Variant;
namespace gdi = platform::gdi;

namespace {

// Colours carry red in the low byte, so 0x0000FF is red and not blue.
constexpr uint32_t kHostGreen = 0x00FF00;
constexpr uint32_t kCaptionRed = 0x0000FF;

class CheckHost : public Form {
public:
    CheckHost()
        : Form("CheckHost")
    {
        // The controls are placed in pixels after this, while the form's own Move below stays in
        // twips: 3000 x 1500 is 200 x 100 pixels at 15 to the pixel, just enough for the lower
        // box, which ends at 60 + 40.
        ScaleMode(vbPixels);
        BackColor(kHostGreen);
        Move(0, 0, 3000, 1500);
    }
    CkBx* box = nullptr;
    CkBx* copy = nullptr;

protected:
    void createControls() override
    {
        box = &add<CkBx>("ckOption");
        box->Move(10, 10, 150, 40);
        // This box is created from an empty bag, the other without one, so both ways of creating a
        // control are exercised.
        copy = &add<CkBx>("ckCopy", PropertyBag {});
        copy->Move(10, 60, 150, 40);
    }
};

class CheckBox : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        capsilo::test::startGui();
        // shownPicture loads the picture files from below this folder, so it has to be set before
        // a test asks for one.
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    void SetUp() override { form.Load(); }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // The holder whose file shows at the surface's top-left 16 x 16 pixels.
    static std::string shownPicture(const CkBx& box)
    {
        // Compares the surface with the file of each holder below imgStore, pixel by pixel, and
        // returns the first name that matches. If two files had the same pixels, the earlier
        // holder would be reported.
        for (int h = 0; h < static_cast<int>(CkBx::Holder::imgStore); ++h) {
            const char* name = CkBx::holderName(static_cast<CkBx::Holder>(h));
            const platform::ole::Picture file = LoadPicture(
                platform::core::programFolder() + "/res/checkbox/" + std::string(name) + ".png");
            const gdi::UniqueDC dc(gdi::CreateCompatibleDC(0));
            // Declared after the DC and the picture, so it is destroyed first and the bitmap is
            // deselected before either of them goes.
            const gdi::ScopedSelect selected(dc.get(), file->Handle());
            bool same = true;
            // The first differing pixel clears the flag, which ends both loops and moves on to the
            // next holder.
            for (int y = 0; y < 16 && same; ++y)
                for (int x = 0; x < 16 && same; ++x)
                    same = gdi::GetPixel(dc.get(), x, y) == gdi::GetPixel(box.hDC(), x, y);
            if (same)
                return name;
        }
        return "no picture of the box";
    }

    CheckHost form;
};

} // namespace

TEST_F(CheckBox, EachStateShowsThePictureOfTheTable)
{
    using Steps = std::vector<std::pair<const char*, Variant>>;
    // The steps are set by property name in the order listed, and that order matters, as some
    // cases differ in what is set before or after disabling.
    struct Case {
        const char* name;
        Steps steps;
        const char* picture;
    };
    // The last column holds holder names, which are no guide to colour: the first case calls
    // imgBlankRed blue. Some cases pin down a picture that stays: after Value 1 shows imgRedCheck,
    // the unknown colour 7 leaves it there, and so does the following Value 0.
    const Case cases[] = {
        { "a new box: the empty blue box", {}, "imgBlankRed" },
        { "checked", { { "Value", 1 } }, "imgRedCheck" },
        { "green unchecked: the dark empty box", { { "CheckColor", 1 } }, "imgBlankCheck" },
        { "green checked", { { "CheckColor", 1 }, { "Value", 1 } }, "imgGreenCheck" },
        { "blue unchecked", { { "CheckColor", 2 } }, "imgBlankCheck" },
        { "blue checked", { { "Value", 1 }, { "CheckColor", 2 } }, "imgBlueCheck" },
        { "disabled unchecked", { { "Enabled", false } }, "imgGrayUnChecked" },
        { "disabled checked", { { "Value", 1 }, { "Enabled", false } }, "imgGrayChecked" },
        { "a colour set while disabled keeps the grey",
            { { "Value", 1 }, { "Enabled", false }, { "CheckColor", 2 } }, "imgGrayChecked" },
        { "enabled again: the check of the colour set meanwhile",
            { { "Value", 1 }, { "Enabled", false }, { "CheckColor", 1 }, { "Enabled", true } },
            "imgGreenCheck" },
        { "a value of 2 shows the empty box while enabled", { { "Value", 1 }, { "Value", 2 } },
            "imgBlankRed" },
        { "a value of 2 leaves the grey picture while disabled",
            { { "Value", 1 }, { "Enabled", false }, { "Value", 0 }, { "Value", 2 } }, "imgGrayUnChecked" },
        { "an unknown colour changes no picture", { { "Value", 1 }, { "CheckColor", 7 }, { "Value", 0 } },
            "imgRedCheck" },
        { "a resize keeps the state's picture", { { "CheckColor", 1 }, { "Value", 1 }, { "Width", 120 } },
            "imgGreenCheck" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkBx& box = *form.box;
        // One box serves all the cases, so its settings are started afresh for each. The width is
        // put back as well, because the resize case leaves it at 120.
        box.InitNew();
        box.Width(150);
        for (const auto& [property, value] : c.steps)
            box.letProperty(property, value);
        EXPECT_EQ(shownPicture(box), c.picture);
    }
}

TEST_F(CheckBox, TheCaptionStartsAtTwentyPixelsAndBreaksAtLineBreaks)
{
    CkBx& box = *form.box;
    box.ForeColor(kCaptionRed);
    box.Caption("Erste Zeile\nZweite");
    // Starts one past the last column, so the first red pixel found replaces it.
    int left = 150;
    std::set<int> rows;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 150; ++x)
            if (gdi::GetPixel(box.hDC(), x, y) == kCaptionRed) {
                left = std::min(left, x);
                rows.insert(y);
            }
    // Must stop the test here, since the checks below dereference the first row and step past it.
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(left, 20);
    EXPECT_LE(left, 22) << "the first glyph's own bearing at most";
    EXPECT_LE(*rows.begin(), 4) << "the first line at the top edge";
    // Counts runs of adjacent rows: rows 3, 4, 5, 9, 10 give two, as 9 is more than 5 + 1. A gap
    // within a line would count too, so each line of the text needs a tall letter to bridge the
    // space under the dot of an i.
    int bands = 1;
    for (auto it = std::next(rows.begin()); it != rows.end(); ++it)
        bands += *it > *std::prev(it) + 1;
    EXPECT_EQ(bands, 2) << "two lines of text";
}

TEST_F(CheckBox, TheHostShowsThroughEverySeeThroughPixel)
{
    CkBx& box = *form.box;
    box.ForeColor(kCaptionRed);
    box.Caption("I");
    form.Show();
    // Grabs the form's client area with its children drawn over it, which shows the blended
    // result, whereas the box's hDC holds its own surface alone.
    const QImage shot = form.childArea()->grab().toImage();
    auto colour = [&](int x, int y) {
        // The box sits at (10, 10) on the form, so its own coordinates are shifted by that much.
        const QRgb p = shot.pixel(10 + x, 10 + y);
        return static_cast<uint32_t>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
    };
    // This point is below the 16 rows of the picture and well to the right of the one-letter
    // caption.
    EXPECT_EQ(colour(100, 30), kHostGreen) << "the background";
    EXPECT_EQ(colour(15, 0), kHostGreen) << "a see-through pixel of the picture";
    EXPECT_EQ(colour(6, 8), gdi::GetPixel(box.hDC(), 6, 8)) << "the picture's box";
    // Without this check, a box that was see-through here and green on its own surface would pass
    // the line above.
    EXPECT_NE(colour(6, 8), kHostGreen);
    bool captionShown = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 30; ++x)
            captionShown = captionShown || colour(x, y) == kCaptionRed;
    EXPECT_TRUE(captionShown);
}

TEST_F(CheckBox, TheBagKeepsTheSixSettingsInTheirOrderAndNoticesNothingOnReading)
{
    CkBx& box = *form.box;
    box.InitNew();
    EXPECT_EQ(box.Caption(), "ckOption") << "a new box's caption is its name";
    EXPECT_EQ(box.Font()->Size(), 10);
    EXPECT_TRUE(box.Font()->Bold());
    EXPECT_TRUE(box.Enabled());
    EXPECT_TRUE(box.widget()->isEnabled());

    std::vector<std::string> told;
    // Attached after InitNew, so the list starts with the first change made below.
    box.PropertyChangedHandler = [&](const std::string& name) { told.push_back(name); };
    box.letProperty("Caption", Variant("Alt"));
    box.letProperty("CheckColor", Variant(2));
    box.letProperty("Value", Variant(1));
    box.letProperty("Enabled", Variant(false));
    box.letProperty("ForeColor", Variant(0x800000));
    auto arial = std::make_shared<platform::ole::StdFont>("Arial", 12);
    box.letProperty("Font", Variant(platform::core::Object { arial, "Font" }));
    // The single assignment of Value is reported twice in a row, while the other settings report
    // once each.
    EXPECT_EQ(told,
        (std::vector<std::string> {
            "Caption", "CheckColor", "Value", "Value", "Enabled", "ForeColor", "Font" }));
    EXPECT_TRUE(box.widget()->isEnabled()) << "the box's window stays enabled";

    const PropertyBag bag = box.WriteTo();
    std::vector<std::string> keys;
    for (const auto& [key, value] : bag.entries())
        keys.push_back(key);
    // The bag has an order of its own: Enabled comes before Value and Font before ForeColor,
    // unlike the order of the assignments above.
    EXPECT_EQ(keys,
        (std::vector<std::string> { "Caption", "CheckColor", "Enabled", "Value", "Font", "ForeColor" }));

    CkBx& copy = *form.copy;
    std::vector<std::string> toldCopy;
    copy.PropertyChangedHandler = [&](const std::string& name) { toldCopy.push_back(name); };
    copy.ReadFrom(bag);
    EXPECT_TRUE(toldCopy.empty()) << "reading the bag is no change to report";
    for (const char* name : { "Caption", "CheckColor", "Enabled", "Value", "ForeColor", "Font" })
        EXPECT_EQ(copy.getProperty(name), box.getProperty(name)) << name;
    // The copy has Value 1, CheckColor 2 and Enabled false; being disabled outweighs the colour,
    // so the grey check is shown.
    EXPECT_EQ(shownPicture(copy), "imgGrayChecked");

    // An empty bag brings the defaults back and does not leave the settings just read: Value goes
    // from 1 to 0 and Enabled from false to true.
    copy.ReadFrom(PropertyBag {});
    EXPECT_EQ(copy.Caption(), "ckCopy") << "a bag without a caption gives the host's name";
    EXPECT_EQ(copy.ForeColor(), form.ForeColor());
    // Different font objects with the same name: the box takes over the host's font without
    // sharing the object.
    EXPECT_NE(copy.Font(), form.Font()) << "a copy of the host's font";
    EXPECT_EQ(copy.Font()->Name(), form.Font()->Name());
    EXPECT_EQ(copy.Value(), 0);
    EXPECT_TRUE(copy.Enabled());
}

TEST_F(CheckBox, AnyValueOfSixteenBitsIsKeptAndOthersRaiseAnOverflow)
{
    CkBx& box = *form.box;
    // Both ends of the 16-bit range, then 2, which is last on purpose: the loop below expects to
    // find that value still in place.
    for (const int32_t kept : { -32768, 32767, 2 }) {
        box.Value(kept);
        EXPECT_EQ(box.Value(), kept);
    }
    box.CheckColor(1);
    // One step beyond each end and a number far outside. The loop variable is 32 bits wide, so the
    // numbers reach the setters uncut.
    for (const int32_t outside : { 32768, -32769, 100000 }) {
        SCOPED_TRACE(outside);
        // Error 6 is the overflow. The setter must refuse before it stores anything, so Value is
        // still 2 and CheckColor still 1 afterwards.
        EXPECT_EQ(capsilo::test::raised([&] { box.Value(outside); }), 6);
        EXPECT_EQ(capsilo::test::raised([&] { box.CheckColor(outside); }), 6);
        EXPECT_EQ(box.Value(), 2);
        EXPECT_EQ(box.CheckColor(), 1);
    }
}
