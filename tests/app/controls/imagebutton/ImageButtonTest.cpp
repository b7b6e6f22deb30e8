// The image button on the offscreen platform: the drop-down separator's
// colours, its property bag, and the form's Enter, Esc and access keys.
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/TextBox.h"
#include "platform/ole/StdFont.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform::forms;
using platform::core::Variant;

namespace {

// One form serves the whole file: narrow, wide and plain are for comparing pixels, plain and copy
// for the bag, and ok, cancel, check and the text box for the keyboard. The last three buttons
// write their names to clicks, in the order in which they were clicked.
class Host : public Form {
public:
    Host()
        : Form("ImageButtonHost")
    {
        ScaleMode(vbPixels);
    }
    rxbutton* narrow = nullptr;
    rxbutton* wide = nullptr;
    rxbutton* plain = nullptr;
    rxbutton* copy = nullptr;
    rxbutton* ok = nullptr;
    rxbutton* cancel = nullptr;
    rxbutton* check = nullptr;
    TextBox* text = nullptr;
    std::vector<std::string> clicks;

protected:
    void createControls() override
    {
        narrow = &add<rxbutton>("Narrow");
        wide = &add<rxbutton>("Wide");
        plain = &add<rxbutton>("Plain");
        copy = &add<rxbutton>("Copy");
        ok = &add<rxbutton>("btnOK");
        cancel = &add<rxbutton>("btnCancel");
        check = &add<rxbutton>("Check");
        text = &add<TextBox>("Text1");
        // The button pointer is captured by value, since the loop variable is gone by the time a
        // click arrives.
        for (rxbutton* b : { ok, cancel, check })
            b->Click = [this, b] { clicks.push_back(b->Name()); };
    }
};

using ImageButton = capsilo::test::LoadedFormTest<Host>;

// Typed into the widget, which takes the focus first.
void key(QWidget* to, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    to->setFocus();
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    // sendEvent delivers before it returns, so a test can check the outcome straight after the
    // call. The release matters as well: Space clicks when the key comes up.
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

// A picture of a single colour, given as 0xAARRGGBB.
platform::ole::Picture solid(int w, int h, uint32_t argb)
{
    return std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(w, h, [argb](int, int) { return argb; }), 0, true);
}

int32_t pixel(const rxbutton& b, int x, int y)
{
    return b.Point(x, y);
}

} // namespace

// The second separator line reads the pixel at (7, 7) after the first line
// is drawn: at 23 pixels that pixel lies on the first line.
TEST_F(ImageButton, TheSeparatorsSecondLineTakesTheFirstLinesColourAtTwentyThreePixels)
{
    // Same style and no caption on the three buttons, so the separator is the one thing that sets
    // wide apart from plain, and plain can stand for the bare face.
    for (rxbutton* b : { form.narrow, form.wide, form.plain }) {
        b->Let(&rxbuttonModel::ButtonStyle, int32_t(StyleFlatHighlight));
        b->Caption("");
    }
    // The separator's first line stands 16 pixels from the right edge: column 40 - 16 = 24 on the
    // wide button, 23 - 16 = 7 on the narrow one. The second line is one column further right.
    form.narrow->setPixelGeometry(0, 0, 23, 25);
    form.wide->setPixelGeometry(0, 30, 40, 25);
    form.plain->setPixelGeometry(0, 60, 40, 25);
    form.narrow->Let(&rxbuttonModel::DropDownSeparator, true);
    form.wide->Let(&rxbuttonModel::DropDownSeparator, true);

    // Read from the button without a separator, so this is the face colour before a line is drawn.
    const int32_t face = pixel(*form.plain, 7, 7);
    const int32_t first = rxbuttonPaint::ShiftColor(face, -0.1f);
    EXPECT_EQ(pixel(*form.wide, 24, 10), first);
    // On the wide button (7, 7) is still bare face, so both lines derive from the face, shifted by
    // -0.1 and by 0.1.
    EXPECT_EQ(pixel(*form.wide, 25, 10), rxbuttonPaint::ShiftColor(face, 0.1f));
    EXPECT_EQ(pixel(*form.narrow, 7, 10), first);
    // Here (7, 7) already has the first line's colour, so the second shift starts from that colour
    // and not from the face.
    EXPECT_EQ(pixel(*form.narrow, 8, 10), rxbuttonPaint::ShiftColor(first, 0.1f));
    EXPECT_NE(pixel(*form.narrow, 8, 10), pixel(*form.wide, 25, 10));
    EXPECT_EQ(pixel(*form.narrow, 7, 2), pixel(*form.plain, 7, 2)) << "the lines begin at row 3";
}

TEST_F(ImageButton, ANewButtonSavesWhatDiffersFromTheReadDefaultsAndABagOfDefaultsSavesAlmostNothing)
{
    // InitNew gives a button the values of a newly placed one, while ReadFrom below takes the read
    // defaults. The two sets differ, and WriteTo stores what differs from the defaults it is
    // given.
    form.plain->InitNew();
    std::vector<std::string> keys;
    const PropertyBag fresh = form.plain->WriteTo();
    for (const auto& [name, value] : fresh.entries())
        keys.push_back(name);
    // The vector comparison fixes the order in which the keys are written, not just which keys are
    // there.
    EXPECT_EQ(keys,
        (std::vector<std::string> { "ButtonStyle", "Font", "BackColor", "Caption", "PictureEffectOnOver",
            "PictureEffectOnDown", "CaptionEffects", "TooltipBackColor" }))
        << "the themed style fell back to 2 for good; a new button's face, caption and effects differ";
    EXPECT_EQ(form.plain->model().ButtonStyle, StyleRoundedGradient);

    // With an empty bag each property that is read falls back to its read default.
    form.copy->ReadFrom(PropertyBag {});
    std::vector<std::string> left;
    const PropertyBag defaults = form.copy->WriteTo();
    for (const auto& [name, value] : defaults.entries())
        left.push_back(name);
    EXPECT_EQ(left, (std::vector<std::string> { "CaptionEffects" }))
        << "its written default is an empty text, which no number equals";
    EXPECT_EQ(form.copy->Caption(), "rxbutton");
    // 0x8000000F has the high bit set, which marks an index into the system colours. The button
    // reports the translated colour, not the index.
    EXPECT_EQ(form.copy->BackColor(), static_cast<uint32_t>(rxbuttonPaint::TranslateColor(0x8000000F)));
}

TEST_F(ImageButton, EveryPropertySurvivesTheBagUnderItsKey)
{
    rxbutton& b = *form.plain;
    b.InitNew();
    const platform::ole::Picture picture = solid(16, 16, 0xFF00FF00);
    // Differs from the first picture in size and colour, so the normal picture and the hover
    // picture cannot be mistaken for each other.
    const platform::ole::Picture other = solid(8, 8, 0xFFFF0000);
    b.Let(&rxbuttonModel::Mode, int32_t(ModeCheck));
    b.Value(true);
    b.PictureNormal(picture);
    b.Let(&rxbuttonModel::PictureHot, other);
    b.Let(&rxbuttonModel::PictureDown, other);
    b.Font(std::make_shared<platform::ole::StdFont>("Arial", 12, true));
    b.Caption("rxbutton1");
    // Property names with a value other than the default, written in the type the property holds,
    // such as int16_t for the pointer and uint8_t for the opacities. A new property that goes into
    // the bag belongs in this table.
    const std::vector<std::pair<std::string, Variant>> values {
        { "ButtonStyle", Variant(int32_t(9)) },
        { "ShowFocusRect", Variant(true) },
        { "Enabled", Variant(false) },
        { "BackColor", Variant(int32_t(0x123456)) },
        { "ForeColor", Variant(int32_t(0x0000FF)) },
        { "ForeColorHover", Variant(int32_t(0x00FF00)) },
        { "MousePointer", Variant(int16_t(11)) },
        { "HandPointer", Variant(true) },
        { "PictureAlign", Variant(int32_t(6)) },
        { "PictureEffectOnOver", Variant(int32_t(3)) },
        { "PictureEffectOnDown", Variant(int32_t(4)) },
        { "PicturePushOnHover", Variant(true) },
        { "PictureShadow", Variant(true) },
        { "PictureOpacity", Variant(uint8_t(128)) },
        { "PictureOpacityOnOver", Variant(uint8_t(200)) },
        { "DisabledPictureMode", Variant(int32_t(1)) },
        { "CaptionEffects", Variant(int32_t(4)) },
        { "UseMaskColor", Variant(false) },
        { "MaskColor", Variant(int32_t(0x010203)) },
        { "CaptionAlign", Variant(int32_t(2)) },
        { "ToolTip", Variant(std::string("Tipp")) },
        { "ToolTipType", Variant(int32_t(1)) },
        { "ToolTipIcon", Variant(int32_t(2)) },
        { "TooltipTitle", Variant(std::string("Titel")) },
        { "TooltipBackColor", Variant(int32_t(0x00C0FF)) },
        { "RightToLeft", Variant(true) },
        { "DropDownSymbol", Variant(int32_t(6)) },
        { "DropDownSeparator", Variant(true) },
        { "ColorScheme", Variant(int32_t(1)) },
    };
    // Set by name, as a form's designer data would do it, and not through the typed setters used
    // above.
    for (const auto& [name, value] : values)
        b.letProperty(name, value);

    const PropertyBag bag = b.WriteTo();
    // The two tooltip keys are spelled with a small t in the bag, although the properties are
    // ToolTipType and ToolTipIcon. Forms already saved depend on that spelling.
    for (const char* key : { "TooltipType", "TooltipIcon", "Caption", "Value", "PictureDown" })
        EXPECT_TRUE(bag.Contains(key)) << key;
    const auto& entries = bag.entries();
    // The entries are compared letter by letter, since a lookup that ignored case would find the
    // key in either spelling.
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const auto& e) {
        return e.first == "ToolTipType";
    })) << "the bag key is not the property's name";
    EXPECT_EQ(bag.ReadProperty("Caption"), Variant(std::string("rxbutton1")))
        << "a caption equal to the old written default is kept";

    form.copy->ReadFrom(bag);
    // The copy is compared with the button and not with the table, so the check is about the round
    // trip and not about what a setter makes of its value.
    for (const auto& [name, value] : values)
        EXPECT_EQ(form.copy->getProperty(name), b.getProperty(name)) << name;
    // These were set through typed calls above and are not in the table, so they need a loop of
    // their own.
    for (const char* name :
        { "Caption", "Value", "Mode", "PictureNormal", "PictureHot", "PictureDown", "Font" })
        EXPECT_EQ(form.copy->getProperty(name), b.getProperty(name)) << name;
}

TEST_F(ImageButton, EnterGoesToTheDefaultButtonAndEscToTheCancelButton)
{
    form.ok->Default(true);
    form.cancel->Cancel(true);
    EXPECT_TRUE(form.ok->model().DefaultFlag) << "the ambient DisplayAsDefault";
    // The text box has the focus for most of this test, so Enter and Esc have to travel from it
    // through the form to the buttons.
    QWidget* text = form.text->widget();

    key(text, Qt::Key_Return);
    key(text, Qt::Key_Escape);
    EXPECT_EQ(form.clicks, (std::vector<std::string> { "btnOK", "btnCancel" }));

    form.clicks.clear();
    // btnOK is still the default button at this point; focus on another button outranks it, and
    // btnOK gets no click.
    key(form.cancel->widget(), Qt::Key_Return);
    EXPECT_EQ(form.clicks, (std::vector<std::string> { "btnCancel" }))
        << "a focused button takes Enter itself";

    form.clicks.clear();
    form.check->Let(&rxbuttonModel::Mode, int32_t(ModeCheck));
    // Setting Default here also takes the flag away from btnOK, with no call on that button.
    form.check->Default(true);
    EXPECT_FALSE(form.ok->model().DefaultFlag) << "one default button per form";
    key(text, Qt::Key_Return);
    EXPECT_TRUE(form.clicks.empty()) << "a check button neither toggles nor clicks on Enter";
    EXPECT_FALSE(form.check->Value());

    // The ampersand marks K as the access key, so Alt+K reaches the button while the text box has
    // the focus. Unlike Enter, the access key both toggles and clicks.
    form.check->Caption("&Kopie");
    key(text, Qt::Key_K, Qt::AltModifier, "k");
    EXPECT_EQ(form.clicks, (std::vector<std::string> { "Check" }));
    EXPECT_TRUE(form.check->Value()) << "its access key toggles it";
}

TEST_F(ImageButton, AltSpaceNeitherPressesNorRaisesKeyDown)
{
    std::vector<int16_t> downs;
    form.ok->KeyDown = [&](int16_t& k, int16_t) { downs.push_back(k); };
    // Alt+Space conventionally opens the window's system menu, so the button leaves it alone: no
    // KeyDown, no pressed state, and no click on release.
    key(form.ok->widget(), Qt::Key_Space, Qt::AltModifier, " ");
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(form.ok->model().ButtonState, StateNormal);
    EXPECT_TRUE(form.clicks.empty());
    key(form.ok->widget(), Qt::Key_Space, Qt::NoModifier, " ");
    // The same key without Alt raises KeyDown with code 32, which shows that the empty list above
    // was due to Alt and not to a handler that was not connected.
    EXPECT_EQ(downs, (std::vector<int16_t> { 32 }));
    EXPECT_EQ(form.clicks, (std::vector<std::string> { "btnOK" })) << "a plain Space clicks at key up";
}
