/*
 * Tests gdxLabel inside a host form: its property values, change announcements and storage in a
 * property bag, then its backgrounds, borders, captions, shadows and turned text, and finally its
 * mouse events. The fixture loads and shows the host, and the drawing tests set properties, grab
 * the host's window and compare exact colours. Because the label sits at the window's origin, a
 * pixel of the grab has the same coordinates in the label. Controls are made while the host loads,
 * so a bag to restore from must be in place before that.
 */
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/clsGradient.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using platform::core::Variant;
using platform::forms::PropertyBag;
using P = gdxLabelProps;

namespace {

// A label that takes every face for a raster font.
class RasterFontLabel : public gdxLabel {
public:
    using gdxLabel::gdxLabel;
    // Overriding the query reaches the raster font branch without such a font being installed.
    bool IsFountTrueType(const std::string&) override { return false; }
};

class LabelHost : public platform::forms::Form {
public:
    LabelHost()
        : Form("LabelHost")
    {
        // No drawing test gives the label this colour, so host pixels that show through are not
        // counted as the label's.
        BackColor(0xFF00FF);
    }
    gdxLabel* label = nullptr;
    RasterFontLabel* raster = nullptr;
    // Read once in createControls, so it must be filled before Load; left empty, the label is
    // created with its initial values.
    std::optional<PropertyBag> stored;
    // Collects the names from both labels in the order they arrive. Nothing empties it, so tests
    // clear it before the changes they want to check.
    std::vector<std::string> announced;

protected:
    void createControls() override
    {
        label = stored ? &add<gdxLabel>("LTools", *stored) : &add<gdxLabel>("LTools");
        raster = &add<RasterFontLabel>("LRaster");
        label->PropertyChangedHandler = [this](const std::string& name) { announced.push_back(name); };
        raster->PropertyChangedHandler = [this](const std::string& name) { announced.push_back(name); };
    }
};

class GdxLabel : public capsilo::test::LoadedFormTest<LabelHost> {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: form.label is null until loading the form has run
        // createControls.
        LoadedFormTest::SetUp();
        form.Show();
        label = form.label;
        // Hidden so that its pixels cannot turn up in the grabbed image.
        form.raster->Visible(false);
    }
    // The label at the host's top-left corner, w x h pixels.
    void size(int w, int h) { label->Move(0, 0, w * 15.0, h * 15.0); }
    // The pixel as the host shows it, 0xBBGGRR.
    uint32_t shown(const QImage& image, int x, int y) const
    {
        const QRgb p = image.pixel(x, y);
        return static_cast<uint32_t>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
    }
    QImage grab() const { return form.window()->grab().toImage(); }
    // The label's pixels as letters of the colours named, '.' for others.
    std::string picture(const std::map<uint32_t, char>& letters) const
    {
        // Rows run from top to bottom with '|' between them. Colours must match exactly, so a
        // blend of two listed colours also becomes '.'.
        const QImage image = grab();
        std::string rows;
        for (int y = 0; y < label->pixelHeight(); ++y) {
            rows += y ? "|" : "";
            for (int x = 0; x < label->pixelWidth(); ++x) {
                const auto letter = letters.find(shown(image, x, y));
                rows += letter == letters.end() ? '.' : letter->second;
            }
        }
        return rows;
    }
    // Pixels of the colour inside the label.
    std::vector<QPoint> inked(uint32_t colour) const
    {
        // Points are gathered row by row and left to right, so two grabs with the same ink give
        // equal vectors and can be compared directly.
        const QImage image = grab();
        std::vector<QPoint> points;
        for (int y = 0; y < label->pixelHeight(); ++y)
            for (int x = 0; x < label->pixelWidth(); ++x)
                if (shown(image, x, y) == colour)
                    points.emplace_back(x, y);
        return points;
    }
    void plainCaption(const std::string& caption)
    {
        // A solid white ground under a red caption makes inked(kRed) return caption pixels alone,
        // provided no border or other colour is red.
        label->Let(&P::GradientType, 0);
        label->Let(&P::Colour1, kWhite);
        label->Let(&P::CaptionColour, kRed);
        label->Fount(std::make_shared<platform::ole::StdFont>("Arial", 12));
        label->Let(&P::Caption, caption);
    }
    // Owned by the form; this is only a shortcut to form.label.
    gdxLabel* label = nullptr;
    static constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlack = 0;
};

} // namespace

TEST_F(GdxLabel, CreationValuesTheBagAndTheVersion)
{
    const gdxLabelProps& p = label->Props();
    EXPECT_EQ(p.GradientType, 1);
    EXPECT_EQ(p.Caption, "LTools") << "a new label's caption is its name";
    EXPECT_EQ(p.Fount, label->Ambient().Font) << "and its font the host's";
    // The high bit marks a system colour, and the low byte is its index, here 22.
    EXPECT_EQ(p.HighlightDKColour, 0x80000016u);
    EXPECT_EQ(p.Offset, 6);
    EXPECT_TRUE(p.NonTTError);
    // The caption counts as a default even though it comes from the control's name, so it is not
    // stored until it is changed.
    EXPECT_TRUE(label->WriteTo().entries().empty()) << "nothing differs from the defaults";

    const platform::forms::AppObject& app = platform::forms::App();
    EXPECT_EQ(label->getProperty("Version"),
        Variant(std::to_string(app.Major()) + "." + std::to_string(app.Minor()) + " build "
            + std::to_string(app.Revision())));
    // Version cannot be assigned in code, neither through the typed setter nor by name; both raise
    // error 382.
    EXPECT_EQ(capsilo::test::raised([&] { label->Let(&P::Version, std::string("9.9")); }), 382);
    EXPECT_EQ(
        capsilo::test::raised([&] { label->letProperty("Version", Variant(std::string("9.9"))); }), 382);
    // 40000 is above 32767, the most a 16-bit field holds. The expected 6 is the error number;
    // that Offset is also 6 is a coincidence, and the next check shows that the failed assignment
    // left it alone.
    EXPECT_EQ(capsilo::test::raised([&] { label->Let(&P::Offset, 40000); }), 6)
        << "an Integer field overflows";
    EXPECT_EQ(label->Props().Offset, 6);
    EXPECT_EQ(capsilo::test::raised([&] { label->Fount(nullptr); }), 91);

    // Emptied so that the list holds just the four changes below. Setting by name and setting
    // through the typed field must announce in the same way.
    form.announced.clear();
    label->letProperty("GradientAngle", Variant(45.5));
    label->letProperty("Caption", Variant(std::string("Aufnehmen")));
    label->Let(&P::NonTTError, false);
    label->Let(&P::TextShadowXOffset, int16_t(-3));
    EXPECT_EQ(form.announced,
        (std::vector<std::string> { "GradientAngle", "Caption", "NonTTError", "TextShadowXOffset" }));
    // The double is narrowed to a float; 45.5 has an exact binary form, so nothing is lost in the
    // comparison.
    EXPECT_EQ(label->getProperty("GradientAngle"), Variant(45.5f));

    PropertyBag bag = label->WriteTo();
    // Added to the bag by hand, since the setter refuses a Version and this is the way to give the
    // label a stored one.
    bag.WriteProperty("Version", Variant(std::string("1.0 build 3")));
    bag.WriteProperty("LabelType", Variant(2));
    std::vector<std::string> keys;
    for (const auto& [key, value] : bag.entries())
        keys.push_back(key);
    // The first four keys follow the label's own writing order, not the order of the changes:
    // GradientAngle was set first but is written last. The two entries added by hand follow at the
    // end.
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "Caption", "TextShadowXOffset", "NonTTError", "GradientAngle", "Version", "LabelType" }));

    LabelHost restored;
    // The bag must be assigned before Load, because createControls chooses the creating call by
    // it.
    restored.stored = bag;
    restored.Load();
    const gdxLabelProps& r = restored.label->Props();
    EXPECT_EQ(r.Caption, "Aufnehmen");
    EXPECT_FLOAT_EQ(r.GradientAngle, 45.5f);
    EXPECT_FALSE(r.NonTTError);
    EXPECT_EQ(r.TextShadowXOffset, -3);
    EXPECT_EQ(r.LabelType, 2);
    EXPECT_EQ(restored.announced, std::vector<std::string> {}) << "reading announces nothing";
    const PropertyBag again = restored.label->WriteTo();
    EXPECT_EQ(again.ReadProperty("Version"), Variant(std::string("1.0 build 3"))) << "written back unchanged";
    // This second host is not the fixture's form, so the test unloads it itself and lets pending
    // deletions run before it goes out of scope.
    restored.Unload();
    capsilo::test::flushDeletes();
}

TEST_F(GdxLabel, ARasterFontKeepsTheCaptionHorizontalWhenSetButNotWhenRead)
{
    RasterFontLabel& raster = *form.raster;
    form.announced.clear();
    // The value falls back to 0 without an error, and the change is announced all the same.
    raster.Let(&P::LabelType, 1);
    EXPECT_EQ(raster.Props().LabelType, 0);
    EXPECT_EQ(form.announced, std::vector<std::string> { "LabelType" });

    PropertyBag bag;
    bag.WriteProperty("LabelType", Variant(2));
    // Reading from a bag skips the font check that the setter makes, so a stored value survives
    // even with a raster font.
    raster.ReadFrom(bag);
    EXPECT_EQ(raster.Props().LabelType, 2) << "a stored 2 stays";
    form.announced.clear();
    // Setting the font runs the check again. LabelType is corrected and announced first, then
    // Fount, and the order is part of the expectation.
    raster.Fount(std::make_shared<platform::ole::StdFont>("MS Sans Serif", 8.25));
    EXPECT_EQ(raster.Props().LabelType, 0) << "until a font is set";
    EXPECT_EQ(form.announced, (std::vector<std::string> { "LabelType", "Fount" }));

    label->Let(&P::LabelType, 2);
    EXPECT_EQ(label->Props().LabelType, 2) << "an installed scalable face is TrueType";
    EXPECT_TRUE(label->IsFountTrueType("Arial"));
}

TEST_F(GdxLabel, BackgroundsFillToTheLastRowAndColumn)
{
    constexpr int W = 40, H = 12;
    size(W, H);
    // Without a caption, no text covers the background pixels being counted.
    label->Let(&P::Caption, std::string());

    label->Let(&P::GradientType, 0);
    label->Let(&P::Colour1, 0x336699u);
    // 40 x 12 means 480 pixels, so a fill that stops one row or column early fails.
    EXPECT_EQ(inked(0x336699).size(), size_t(W * H)) << "solid: every pixel";

    label->Let(&P::GradientType, 5);
    EXPECT_EQ(inked(platform::ole::GetSysColor(15)).size(), size_t(W * H))
        << "an unknown type leaves the cleared surface";

    label->Let(&P::GradientType, 2);
    // Only the top-left colour is set; the other three corners keep the colours the label was
    // created with.
    label->Let(&P::Colour1, 0u);
    const QImage corners = grab();
    EXPECT_EQ(shown(corners, 0, 0), 0u) << "black at the top-left";
    // The last row and column stop a step short of the corner colours.
    const auto near = [&](int x, int y, uint32_t colour) {
        // Each channel may be off by one row step, one column step and 2 for rounding: 255 / 12 +
        // 255 / 40 + 2 = 21 + 6 + 2 = 29.
        const uint32_t s = shown(corners, x, y);
        for (int shift : { 0, 8, 16 })
            if (std::abs(int(s >> shift & 0xFF) - int(colour >> shift & 0xFF)) > 255 / H + 255 / W + 2)
                return false;
        return true;
    };
    EXPECT_TRUE(near(W - 1, 0, 0xFF0000)) << "blue at the top-right";
    EXPECT_TRUE(near(W - 1, H - 1, 0x00FFFF)) << "yellow at the bottom-right";
    EXPECT_TRUE(near(0, H - 1, 0x0000FF)) << "red at the bottom-left";

    // Linear, angle 0: W + 2 vertical lines of a ramp of W + 2 colours, the
    // left column exactly Colour1; angle 90 from Colour1 below to Colour2.
    label->Let(&P::GradientType, 1);
    label->Let(&P::Colour1, 0x0000FFu);
    label->Let(&P::Colour2, 0xFF0000u);
    std::vector<int32_t> ramp;
    // The expected colours come from BlendColors itself, so this checks where each line lands, not
    // the ramp's values. Of the 42 entries, columns 0 to 39 show entries 0 to 39, and the last two
    // fall outside.
    clsGradient().BlendColors(0x0000FF, 0xFF0000, W + 2, ramp);
    const QImage across = grab();
    for (int x = 0; x < W; ++x)
        for (int y : { 0, H - 1 })
            ASSERT_EQ(shown(across, x, y), static_cast<uint32_t>(ramp[static_cast<size_t>(x)]))
                << "column " << x << " row " << y;
    EXPECT_EQ(shown(across, 0, 5), 0x0000FFu);
    label->Let(&P::GradientAngle, 90.0f);
    // With 14 entries, row 0 shows ramp[12] and row 11 shows ramp[1], so at this angle neither end
    // of the ramp is visible.
    clsGradient().BlendColors(0x0000FF, 0xFF0000, H + 2, ramp);
    const QImage up = grab();
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(shown(up, W / 2, y), static_cast<uint32_t>(ramp[static_cast<size_t>(H - y)]))
            << "row " << y;
}

TEST_F(GdxLabel, EveryBorderStyleDrawsItsPaths)
{
    // Two-pixel borders leave an inside of 2 by 1 pixels at this size, so a line drawn one pixel
    // too far in changes the picture.
    size(6, 5);
    label->Let(&P::Caption, std::string());
    label->Let(&P::GradientType, 0);
    label->Let(&P::Colour1, kWhite);
    label->Let(&P::HighlightColour, 0x0000FFu);
    label->Let(&P::HighlightDKColour, 0x00FF00u);
    label->Let(&P::ShadowColour, 0xFF0000u);
    label->Let(&P::ShadowDKColour, 0x00FFFFu);
    label->Let(&P::FlatBorderColour, 0x808080u);
    // Capitals stand for the plain colours and small letters for the DK ones. White is left out on
    // purpose of the map, so the background reads as '.'.
    const std::map<uint32_t, char> letters { { 0x0000FF, 'H' }, { 0x00FF00, 'h' }, { 0xFF0000, 'S' },
        { 0x00FFFF, 's' }, { 0x808080, 'F' } };
    struct Case {
        int32_t style;
        const char* shows;
        const char* picture;
    };
    // The corners show the drawing order: in style 2 the top row is H to its right end and the
    // bottom row is S from its left end, so the highlight owns the top-right corner and the shadow
    // the bottom-left one.
    const Case cases[] = {
        { 0, "none", "......|......|......|......|......" },
        { 1, "flat on the outermost pixels", "FFFFFF|F....F|F....F|F....F|FFFFFF" },
        { 2, "raised", "HHHHHH|H....S|H....S|H....S|SSSSSS" },
        { 3, "raised double", "HHHHHs|HhhhSs|Hh..Ss|HSSSSs|ssssss" },
        { 4, "sunken", "SSSSSS|S....H|S....H|S....H|HHHHHH" },
        { 5, "sunken double", "sssssH|sSSShH|sS..hH|shhhhH|HHHHHH" },
        { 6, "etched", "SSSSSH|SHHHSH|SH..SH|SSSSSH|HHHHHH" },
        { 7, "bump", "HHHHHS|HSSSHS|HS..HS|HHHHHS|SSSSSS" },
        { 9, "an unknown style draws nothing", "......|......|......|......|......" },
    };
    for (const Case& c : cases) {
        // One label goes through all the styles, so each repaint must also remove the border
        // before it; the unknown style at the end has to clear the bump.
        label->Let(&P::BorderStyle, c.style);
        EXPECT_EQ(picture(letters), c.picture) << c.shows;
    }
}

TEST_F(GdxLabel, TheShadowLiesTwoPixelsRightAndBelowAndCentringUsesTheMiddle)
{
    size(120, 30);
    plainCaption("Hi");
    label->Let(&P::CaptionAlignment, 1);
    const std::vector<QPoint> caption = inked(kRed);
    ASSERT_GT(caption.size(), 20u);
    // The starting values lie beyond the label on the wrong side, so the first caption pixel
    // replaces them.
    int left = 1000, right = 0, top = 1000, bottom = 0;
    for (const QPoint& p : caption) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_NEAR((left + right) / 2.0, 60, 1.5) << "centred on W / 2";
    // The tolerance is wider than across because the line height includes room below the baseline
    // that "Hi" does not use.
    EXPECT_NEAR((top + bottom) / 2.0, 15, 4) << "centred across, on the line height";

    label->Let(&P::TextShadow, true);
    EXPECT_EQ(inked(kRed), caption) << "the caption stays where it was, over its shadow";
    const std::vector<QPoint> shadow = inked(kBlack);
    ASSERT_FALSE(shadow.empty());
    // This loop rejects stray shadow pixels and the next one rejects missing pixels. Together they
    // require the shadow to be the caption moved by (2, 2), less what the caption itself covers.
    for (const QPoint& p : shadow)
        EXPECT_NE(std::find(caption.begin(), caption.end(), p - QPoint(2, 2)), caption.end())
            << "a shadow pixel at " << p.x() << "," << p.y() << " without its caption pixel";
    for (const QPoint& p : caption) {
        const QPoint s = p + QPoint(2, 2);
        const bool covered = std::find(caption.begin(), caption.end(), s) != caption.end();
        EXPECT_TRUE(covered || std::find(shadow.begin(), shadow.end(), s) != shadow.end())
            << "no shadow under " << p.x() << "," << p.y();
    }
}

TEST_F(GdxLabel, TurnedWrappedLinesBreakAtReturnsAndSpacesAndLoseNothing)
{
    plainCaption("x");
    // Measured with the label's own font, so "one two" just fits whatever the face's widths are,
    // and "three" has to move to the next line.
    const int32_t twoWords = static_cast<int32_t>(label->TextWidth("one two"));
    // Far more room than any caption here needs, so only returns can break these lines.
    const int32_t wide = 100000;
    struct Case {
        const char* shows;
        std::string caption;
        int32_t available;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "CR LF goes with both characters", "ab\r\ncd", wide, { "ab", "cd" } },
        { "a lone CR keeps the character after it", "ab\rcd", wide, { "ab", "cd" } },
        { "two returns make an empty line", "ab\r\rcd", wide, { "ab", "", "cd" } },
        { "characters beyond ASCII stay whole", "Größe\r\nÄnderung", wide, { "Größe", "Änderung" } },
        { "at the last space that fits", "one two three", twoWords, { "one two", "three" } },
        { "spaces around a break go", "one two   three", twoWords, { "one two", "three" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(label->turnedLines(c.caption, c.available), c.lines) << c.shows;

    const std::string word = "Bildschirmaufnahme";
    const std::vector<std::string> broken
        = label->turnedLines(word, static_cast<int32_t>(label->TextWidth("Bildsch")));
    // With no space to break at, the word is cut where the measured width runs out. Each piece
    // must fit, and the pieces joined in order must give the word again.
    ASSERT_GT(broken.size(), 2u) << "a word longer than the room breaks inside";
    std::string rejoined;
    for (const std::string& line : broken) {
        EXPECT_LE(label->TextWidth(line), label->TextWidth("Bildsch")) << line;
        rejoined += line;
    }
    EXPECT_EQ(rejoined, word) << "and loses no character";
    // The room is narrower than the letter, yet a single remaining character is returned as a line
    // of its own, so even the smallest width ends with the text complete.
    EXPECT_EQ(label->turnedLines("W", 1), std::vector<std::string> { "W" })
        << "the last one is never measured";
}

TEST_F(GdxLabel, WrappedTurnedCaptionsStartAtTheirReadingSide)
{
    size(60, 140);
    // Turned text gives each line its own column. The label is 60 pixels wide, so x = 30 separates
    // the two, and the longer second line covers more rows.
    plainCaption("Ab\r\nAbcdefgh");
    label->Let(&P::WordWrap, true);
    // The first, short line's column spans fewer rows than the second's.
    const auto columnsOfInk = [&] {
        int leftRows = 0, rightRows = 0;
        int leftTop = 1000, leftBottom = 0, rightTop = 1000, rightBottom = 0;
        for (const QPoint& p : inked(kRed)) {
            if (p.x() < 30) {
                leftTop = std::min(leftTop, p.y());
                leftBottom = std::max(leftBottom, p.y());
            } else {
                rightTop = std::min(rightTop, p.y());
                rightBottom = std::max(rightBottom, p.y());
            }
        }
        // A half without ink gives 0 - 1000 = -1000, which would pass as the shorter column. The
        // checks for more than 0 below rule that out.
        leftRows = leftBottom - leftTop;
        rightRows = rightBottom - rightTop;
        return std::pair { leftRows, rightRows };
    };
    label->Let(&P::LabelType, 1);
    auto [upLeft, upRight] = columnsOfInk();
    EXPECT_LT(upLeft, upRight) << "reading up, the first line is the leftmost column";
    EXPECT_GT(upLeft, 0);
    label->Let(&P::LabelType, 2);
    auto [downLeft, downRight] = columnsOfInk();
    EXPECT_GT(downLeft, downRight) << "reading down, the rightmost";
    EXPECT_GT(downRight, 0);
    label->Let(&P::LabelType, 3);
    EXPECT_TRUE(inked(kRed).empty()) << "an unknown label type draws no caption";
}

TEST_F(GdxLabel, TextDrawVWrapPutsTheStringsALineHeightApartAsManyAsTheWidthHolds)
{
    struct Case {
        const char* shows;
        int width;
        size_t drawn;
    };
    const Case cases[] = {
        { "all three strings where the width holds more", 200, 3 },
        { "as many line heights as the width holds, rounded", 0, 2 },
    };
    plainCaption(std::string());
    const int lh = static_cast<int>(label->TextHeight(" "));
    ASSERT_GT(lh, 8);
    for (const Case& c : cases) {
        // A width of 0 in the table means two and a quarter line heights, known only once the font
        // is measured. With lh at 20 that is 45 pixels, and 45 / 20 rounds to 2 strings.
        size(c.width ? c.width : lh * 2 + lh / 4, 40);
        label->Let(&P::Caption, std::string());
        // The test calls the drawing method itself, outside the label's own painting, so it sets
        // the text colour, alignment and current position first.
        platform::gdi::SetTextColor(label->hDC(), kRed);
        platform::gdi::SetTextAlign(label->hDC(), 0);
        label->CurrentX(3);
        label->CurrentY(5);
        // The strings are taken from index 1 on; the entry at 0 is not drawn.
        label->TextDraw_VWrap({ "unused", "I", "I", "I" }, 4);
        label->Refresh();
        std::vector<int> columns;
        for (const QPoint& p : inked(kRed))
            if (std::find(columns.begin(), columns.end(), (p.x() - 3 - 4 - 6) / lh) == columns.end())
                columns.push_back((p.x() - 3 - 4 - 6) / lh);
        std::sort(columns.begin(), columns.end());
        std::vector<int> expected;
        for (size_t i = 0; i < c.drawn; ++i)
            expected.push_back(static_cast<int>(i));
        EXPECT_EQ(columns, expected) << c.shows;
        // Drawing must leave the vertical position as it was, including when not all the strings
        // fit.
        EXPECT_EQ(label->CurrentY(), 5) << c.shows;
    }
}

TEST_F(GdxLabel, TheSurfacesMouseEventsReachTheHostInPixels)
{
    size(80, 20);
    std::vector<std::string> log;
    label->MouseUp = [&](int16_t button, int16_t, float x, float y) {
        log.push_back("MouseUp " + std::to_string(button) + " " + std::to_string(int(x)) + ","
            + std::to_string(int(y)));
    };
    label->Click = [&] { log.push_back("Click"); };
    QApplication::setActiveWindow(form.window());
    QWindow* window = form.window()->windowHandle();
    // The click goes to the native window, so the test waits until that window is exposed before
    // sending it.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return window->isExposed(); }));
    // The label lies at the child area's origin, so (30, 7) is also its own pixel. In twips the
    // handler would get 450 and 105.
    QTest::mouseClick(window, Qt::LeftButton, {}, form.childArea()->mapTo(form.window(), QPoint(30, 7)));
    // The order matters as well: MouseUp arrives before Click, and button 1 is the left one.
    EXPECT_EQ(log, (std::vector<std::string> { "MouseUp 1 30,7", "Click" }));
}
