// The button's stored values: presets, what a setter repaints, and the
// host's property bag.
#include "app/controls/button/ButtonProperties.h"
#include "ButtonHost.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace buttontest {
namespace {

using ButtonColors::rgb;
using platform::core::Variant;
using platform::forms::PropertyBag;

// The second button serves as the target when the first one's bag is restored; the other tests use
// the first alone.
class TwoButtons : public ButtonHost {
public:
    TwoButtons()
        : ButtonHost(2)
    {
    }
};
using ButtonModel = capsilo::test::LoadedFormTest<TwoButtons>;

// A value other than the row's bag default that its property takes.
Variant another(const ::ButtonProperties::Row& row)
{
    // The default's type decides, and the result keeps that type, so the setter gets what it would
    // get from a bag. Numbers differ from the default in every case: an int32_t 0 becomes
    // 0x123456, and any other has one bit flipped, so 1 becomes 17.
    const Variant& d = row.bagDefault;
    if (d.holds<bool>())
        return Variant(!d.get<bool>());
    if (d.holds<int16_t>())
        return Variant(int16_t(d.get<int16_t>() + 3));
    if (d.holds<int32_t>())
        return Variant(int32_t(d.get<int32_t>() == 0 ? 0x123456 : d.get<int32_t>() ^ 0x10));
    if (d.holds<std::string>())
        return Variant(d.get<std::string>() + "geändert");
    // What is none of the four types above is given a small picture.
    return ::ButtonProperties::pictureVariant(solidPicture(2, 2, [](int, int) { return 0x00FF00u; }));
}

// The colours are first set to 1, 2, 3 and 7, which no preset uses. A preset that loads nothing
// leaves exactly these, and one that loads must replace all three back colours, even where its
// value is the plain button face.
TEST_F(ButtonModel, ThePresetsOfStyleAndThemeLoadTheirColoursAndFills)
{
    Button& b = *form.buttons[0];
    struct Case {
        const char* shows;
        int32_t fillBefore;
        const char* property;
        int32_t value;
        int32_t fill;
        uint32_t back, pressed, hover;
        // Paint rewrites the borders of styles 1 to 8; the themes are set
        // under style 0.
        std::optional<uint32_t> border;
    };
    const uint32_t face = ButtonColors::ButtonFace;
    const Case cases[] = {
        { "style 4 keeps a transparent fill", 0, "ButtonStyle", 4, 0, face, rgb(153, 153, 153), face, {} },
        { "style 4 makes a gradient solid", 2, "ButtonStyle", 4, 1, face, rgb(153, 153, 153), face, {} },
        { "style 6 makes a fill vertical", 5, "ButtonStyle", 6, 3, rgb(221, 222, 210), rgb(255, 255, 255),
            rgb(255, 255, 255), {} },
        { "style 0 loads nothing", 2, "ButtonStyle", 0, 2, 1, 2, 3, 7u },
        { "style 9 loads nothing", 2, "ButtonStyle", 9, 2, 1, 2, 3, 7u },
        { "theme 7 has green borders and green backs", 1, "ButtonTheme", 7, 1, rgb(46, 139, 87),
            rgb(67, 205, 128), rgb(84, 255, 159), rgb(0, 255, 0) },
        { "theme 1 has its back colour as border", 1, "ButtonTheme", 1, 1, rgb(154, 179, 241),
            rgb(221, 230, 250), rgb(244, 247, 253), rgb(154, 179, 241) },
        { "theme 0 loads nothing", 1, "ButtonTheme", 0, 1, 1, 2, 3, 7u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Style 0 comes first: it loads no preset, and under it a paint leaves the border colour
        // alone. Under the style of the case before, the 7 would be overwritten as soon as it was
        // set.
        b.Let(&ButtonProps::ButtonStyle, 0);
        b.Let(&ButtonProps::ButtonStyleColors, c.fillBefore);
        b.Let(&ButtonProps::BackColor, 1u);
        b.Let(&ButtonProps::BackColorPressed, 2u);
        b.Let(&ButtonProps::BackColorHover, 3u);
        b.Let(&ButtonProps::BorderColor, 7u);
        b.letProperty(c.property, Variant(c.value));
        const ButtonProps& p = b.Props();
        EXPECT_EQ(p.ButtonStyleColors, c.fill);
        EXPECT_EQ(p.BackColor, c.back);
        EXPECT_EQ(p.BackColorPressed, c.pressed);
        EXPECT_EQ(p.BackColorHover, c.hover);
        // The border is left open for styles 4 and 6, where the paint and not the preset decides
        // it.
        if (c.border) {
            EXPECT_EQ(p.BorderColor, *c.border);
        }
    }
}

// A marker pixel is planted in the face before each setter. If it is still there afterwards,
// nothing was painted; if it is gone, the setter has painted over it.
TEST_F(ButtonModel, StoreOnlyPropertiesNeverRepaintAndTheOthersDo)
{
    Button& b = *form.buttons[0];
    b.Let(&ButtonProps::ButtonStyleColors, int32_t(FillSolid));
    for (const ::ButtonProperties::Row& row : ::ButtonProperties::rows()) {
        // Read-only rows can't be set, and the rows of the Surface setter are not handled by the
        // button's own store or repaint.
        if (row.readOnly || row.setter == ::ButtonProperties::Setter::Surface)
            continue;
        SCOPED_TRACE(row.name);
        platform::gdi::SetPixel(b.hDC(), 12, 12, 0x0000FE);
        std::vector<std::string> told;
        b.PropertyChangedHandler = [&](const std::string& name) { told.push_back(name); };
        b.letProperty(row.name, another(row));
        EXPECT_EQ(told, std::vector<std::string> { row.name }) << "announced under its own name";
        const bool repainted = facePixel(b, 12, 12) != 0x0000FE;
        EXPECT_EQ(repainted, row.setter != ::ButtonProperties::Setter::StoreOnly);
        // The handler refers to a list that ends with this pass of the loop, so it must be taken
        // off before a later change can call it.
        b.PropertyChangedHandler = nullptr;
    }
}

// The border colours are set to 0xFF last, and the paint that follows puts the style's own in
// their place. Style 3 uses the back colour as its normal border, hence rgb(1, 2, 3); style 0
// keeps all three at 0xFF. Values from 0x80000000 up are system colours and are stored as such,
// not resolved.
TEST_F(ButtonModel, PaintRewritesTheBorderColoursOfStyles1To8)
{
    Button& b = *form.buttons[0];
    struct Case {
        int32_t style;
        uint32_t normal, hover, pressed;
    };
    const Case cases[] = {
        { 1, 0x80000015, 0x80000015, 0x80000014 },
        { 3, rgb(1, 2, 3), 0x80000015, 0x80000014 },
        { 4, 0x80000010, 0x80000010, 0x80000010 },
        { 7, 0x8F8F8E, 0xB17F3C, 0x5C411D },
        { 0, 0xFF, 0xFF, 0xFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        b.Let(&ButtonProps::ButtonStyle, c.style);
        b.Let(&ButtonProps::BackColor, rgb(1, 2, 3));
        b.Let(&ButtonProps::BorderColorHover, 0xFFu);
        b.Let(&ButtonProps::BorderColorPressed, 0xFFu);
        b.Let(&ButtonProps::BorderColor, 0xFFu);
        EXPECT_EQ(b.Props().BorderColor, c.normal);
        EXPECT_EQ(b.Props().BorderColorHover, c.hover);
        EXPECT_EQ(b.Props().BorderColorPressed, c.pressed);
    }
}

// Saving leaves out what equals its default. Each value is therefore changed first, so that every
// key has to appear and the order of saving can be compared as a whole.
TEST_F(ButtonModel, TheBagKeepsEveryKeyWithItsTypeAndReadsItBack)
{
    Button& b = *form.buttons[0];
    EXPECT_EQ(b.Props().Caption, "Button1") << "a new instance is named after its place in the host";
    for (const ::ButtonProperties::Row& row : ::ButtonProperties::rows())
        if (row.bagKey && !row.readOnly && row.setter != ::ButtonProperties::Setter::Surface)
            b.letProperty(row.name, another(row));
    // These three are set by hand, as the loop above passes over the rows of the surface.
    b.letProperty("Enabled", Variant(false));
    b.letProperty("MousePointer", Variant(int32_t(2)));
    b.MouseIcon(solidPicture(2, 2, [](int, int) { return 0u; }));
    const PropertyBag bag = b.WriteTo();

    std::vector<std::string> keys;
    for (const auto& [key, value] : bag.entries())
        keys.push_back(key);
    std::vector<std::string> expected;
    for (const char* key : ::ButtonProperties::saveOrder())
        expected.push_back(key);
    EXPECT_EQ(keys, expected) << "every changed value, in the order of saving";
    EXPECT_TRUE(bag.ReadProperty("Quelle").holds<int16_t>());
    EXPECT_TRUE(bag.ReadProperty("MousePointer").holds<int16_t>()) << "kept as an Integer";
    EXPECT_TRUE(bag.ReadProperty("BackColor").holds<int32_t>());
    EXPECT_TRUE(bag.ReadProperty("Hotkey").holds<std::string>()) << "the key of HotKey";

    Button& copy = *form.buttons[1];
    std::vector<std::string> told;
    // The handler is attached before the restore, so the list holds every announcement the restore
    // makes.
    copy.PropertyChangedHandler = [&](const std::string& name) { told.push_back(name); };
    copy.ReadFrom(bag);
    EXPECT_EQ(told, (std::vector<std::string> { "Font", "MouseIcon" }))
        << "restoring announces only what goes through a setter, in the order of restoring";
    for (const ::ButtonProperties::Row& row : ::ButtonProperties::rows()) {
        if (row.bagKey && std::string(row.name) != "Font") {
            EXPECT_EQ(copy.getProperty(row.name), b.getProperty(row.name)) << row.name;
        }
    }
}

// Setting theme 6 or style 7 through the setters would load presets over the colours. Restoring
// stores the values directly, so the order of the keys in the bag doesn't matter. BorderColor has
// no expectation, since the paint of style 7 puts 0x8F8F8E there.
TEST_F(ButtonModel, RestoringKeepsStoredColoursAndDefaultsWhatIsMissing)
{
    Button& b = *form.buttons[0];
    PropertyBag bag;
    bag.WriteProperty("ButtonTheme", Variant(6));
    bag.WriteProperty("ButtonStyle", Variant(7));
    bag.WriteProperty("BackColor", Variant(int32_t(rgb(1, 2, 3))));
    bag.WriteProperty("BorderColor", Variant(int32_t(rgb(4, 5, 6))));
    b.ReadFrom(bag);
    EXPECT_EQ(b.Props().ButtonTheme, 6);
    EXPECT_EQ(b.Props().BackColor, rgb(1, 2, 3)) << "no theme or style preset on restoring";
    EXPECT_EQ(b.Props().BackColorPressed, ButtonColors::ButtonFace);
    // The button was called Button1 until now: a key the bag lacks resets the value to its default
    // and doesn't keep the current one.
    EXPECT_EQ(b.Props().Caption, "Button") << "a bag without a caption gives the type's name";
    EXPECT_EQ(b.Props().Ziel, 1);
    EXPECT_TRUE(b.Props().FocusRect);
}

// The range is that of a signed 16-bit number, up to 32767. 40000 would still fit an unsigned one
// and is refused as well. The check comes before the value is stored, so the old 0 stays.
TEST_F(ButtonModel, SixteenBitValuesOutOfRangeAreRefusedAndChangeNothing)
{
    Button& b = *form.buttons[0];
    EXPECT_THROW(b.MousePointer(70000), platform::core::VbError);
    EXPECT_EQ(b.MousePointer(), 0);
    EXPECT_THROW(b.letProperty("Quelle", Variant(int32_t(40000))), platform::core::VbError);
    EXPECT_EQ(b.Props().Quelle, 0);
}

} // namespace
} // namespace buttontest
