// The display control's properties and its settings in the host's bag.
#include "tests/picta/control/gui/PictaHost.h"

#include "platform/forms/PropertyBag.h"

#include <QFile>
#include <QPainter>

using namespace picta_test;
using platform::core::CBool;
using platform::core::CLng;
using platform::forms::PropertyBag;

namespace {

// Each row takes one property through a control of its own: the fresh value is read, the rejected
// one tried, the changed one let, and the bag is then searched for the result.
struct PropertyCase {
    const char* property;
    DISPID member;
    Variant fresh;
    Variant changed;
    // The key need not be the property's name. Several on-off properties share "Props", where each
    // of them is one bit of a single number.
    const char* bagKey;
    // What the bag holds under the key after the change.
    Variant stored;
    // The name as it appears in the control's log, which can differ from the property's own:
    // ScaleMethod reports "Stretch" and IntensityOffset reports "Intensity".
    const char* notified;
    // A value the let ignores; Empty for none.
    Variant rejected;
};

} // namespace

TEST_F(PictaHostTest, EachPropertyStartsKeepsNotifiesAndRejectsAsDeclared)
{
    const Variant none;
    // The "Props" numbers all start from a fresh control's 5, which is StretchQuality (1) plus
    // AutoSize (4). Turning AutoRedraw on adds 8 and gives 13, OriginalFormat adds 16 and gives
    // 21, ShadowEnabled adds 128 and gives 133. Turning AutoSize off leaves 1, and turning
    // StretchQuality off leaves 4.
    const PropertyCase cases[] = {
        { "AutoRedraw", kAutoRedraw, false, true, "Props", 13, "AutoRedraw", none },
        { "HitTest", kHitTest, 0, 3, "HitTest", 3, "HitTest", 4 },
        { "MaskColor", kMaskColor, int32_t(0x8000000F), 0xFF00FF, "MaskColor", 0xFF00FF, "MaskColor", none },
        { "MaskUsed", kMaskUsed, 0, 1, "MaskSource", 1, "MaskUsed", 6 },
        { "AutoSize", kAutoSize, true, false, "Props", 1, "AutoSize", none },
        { "ScaleMethod", kScaleMethod, 0, 1, "Scaler", 1, "Stretch", none },
        { "StretchQuality", kStretchQuality, true, false, "Props", 4, "StretchQuality", none },
        { "Opacity", kOpacity, 100, 40, "Opacity", 40, "Opacity", none },
        { "OriginalFormat", kOriginalFormat, false, true, "Props", 21, "OriginalFormat", none },
        { "Enabled", kEnabled, true, false, "Enabled", false, "Enabled", none },
        { "ShadowEnabled", kShadowEnabled, false, true, "Props", 133, "ShadowEnabled", none },
        { "ShadowColor", kShadowColor, 0x404040, 0x102030, "ShadowColor", 0x102030, "ShadowColor", none },
        { "ShadowOffsetX", kShadowOffsetX, 2, 5, "ShadowX", 5, "ShadowOffsetX", none },
        { "ShadowOffsetY", kShadowOffsetY, 2, -3, "ShadowY", -3, "ShadowOffsetY", none },
        { "ShadowDepth", kShadowDepth, 2, 10, "ShadowDepth", 10, "ShadowDepth", 11 },
        { "ShadowOpacity", kShadowOpacity, 50, 100, "ShadowOpacity", 100, "ShadowOpacity", 101 },
        { "MousePointer", kMousePointer, int16_t(0), int16_t(2), "MPointer", 2, "MousePointer", none },
        { "OLEDropMode", kOLEDropMode, int16_t(0), int16_t(1), "OLEdrop", 1, "OLEDropMode", none },
        { "IntensityOffset", kIntensityOffset, 0.0f, -100.0f, "Intensity", -100.0f, "Intensity", 100.5f },
    };
    int n = 0;
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.property);
        // A new control for every row keeps one row's change out of the next row's fresh value,
        // bag and log.
        Placed& p = place("P" + std::to_string(n++));
        EXPECT_TRUE(platform::forms::samePropertyValue(p.get(c.member), c.fresh)) << "new";
        // "Props" is exempt because a fresh control does write it: its 5 differs from the 1 that
        // counts as that key's default.
        if (c.bagKey != std::string("Props")) {
            EXPECT_FALSE(p.control->WriteTo().Contains(c.bagKey)) << "a default is not kept";
        }
        // The rejected value goes first, while the property is still fresh, so an unchanged value
        // and an empty log together show that the let did nothing.
        if (!c.rejected.isEmpty()) {
            p.let(c.member, c.rejected);
            EXPECT_TRUE(platform::forms::samePropertyValue(p.get(c.member), c.fresh)) << "out of range";
            EXPECT_TRUE(p.log.empty()) << "a rejected value notifies nothing";
        }
        p.let(c.member, c.changed);
        EXPECT_TRUE(platform::forms::samePropertyValue(p.get(c.member), c.changed));
        EXPECT_EQ(p.log, std::vector<std::string> { c.notified });
        const PropertyBag bag = p.control->WriteTo();
        // A "Props" of 1 is left out of the bag, so the AutoSize row finds its stored 1 only
        // through this default. The other keys fall back to Empty.
        const Variant propsDefault = c.bagKey == std::string("Props") ? Variant(1) : Variant();
        EXPECT_TRUE(platform::forms::samePropertyValue(bag.ReadProperty(c.bagKey, propsDefault), c.stored))
            << c.bagKey;
        // Without this the notification of the first let would be counted again below.
        p.log.clear();
        p.let(c.member, c.changed);
        // These four notify on every let, even when the value stays the same. The others stay
        // silent unless the value changes.
        const bool alwaysNotifies = c.member == kMaskColor || c.member == kOpacity
            || c.member == kMousePointer || c.member == kOLEDropMode;
        EXPECT_EQ(p.log.size(), alwaysNotifies ? 1u : 0u) << "the same value again";
    }
}

TEST_F(PictaHostTest, OpacityIsTakenModuloOneHundred)
{
    // The sign is dropped and the remainder by 100 is kept, except that a multiple of 100 other
    // than 0 shows as 100. So 250 gives 50, -30 gives 30, 200 gives 100, and 0 stays 0.
    Placed& p = place("P");
    struct Case {
        int32_t set, shown;
    };
    for (const Case c : { Case { 250, 50 }, Case { -100, 100 }, Case { 0, 0 }, Case { 150, 50 },
             Case { -30, 30 }, Case { 200, 100 }, Case { 100, 100 } }) {
        p.let(kOpacity, c.set);
        EXPECT_EQ(p.get(kOpacity), Variant(c.shown)) << c.set;
    }
}

TEST_F(PictaHostTest, TheBagKeepsPropsOnlyWhenTheyDifferFromOne)
{
    Placed& fresh = place("Fresh");
    EXPECT_EQ(fresh.control->WriteTo().ReadProperty("Props"), Variant(5)) << "StretchQuality and AutoSize";
    // Taking AutoSize's 4 from 5 leaves 1, the default, so the whole key disappears from the bag.
    fresh.let(kAutoSize, false);
    const PropertyBag bag = fresh.control->WriteTo();
    EXPECT_FALSE(bag.Contains("Props"));
    EXPECT_TRUE(bag.Contains("Image")) << "always written";
    EXPECT_EQ(bag.entries().front().first, "Image") << "first";
}

TEST_F(PictaHostTest, AStoredFormWithoutAPictureComesBackWithoutSizeCacheOrShadow)
{
    PropertyBag bag;
    bag.WriteProperty("Image", Variant(platform::core::ByteArray {}));
    // The sum is 157: StretchQuality, AutoSize, AutoRedraw, OriginalFormat and ShadowEnabled are
    // all stored as on. Without a picture only the first and the fourth survive the reading.
    bag.WriteProperty("Props", 1 | 4 | 8 | 16 | 128);
    bag.WriteProperty("Opacity", 40);
    bag.WriteProperty("Scaler", 4);
    Placed& p = place("Stored", &bag);
    EXPECT_EQ(p.get(kAutoSize), Variant(false));
    EXPECT_EQ(p.get(kAutoRedraw), Variant(false));
    EXPECT_EQ(p.get(kShadowEnabled), Variant(false));
    EXPECT_EQ(p.get(kStretchQuality), Variant(true)) << "kept";
    EXPECT_EQ(p.get(kOriginalFormat), Variant(true)) << "kept";
    // The stored opacity of 40 is dropped too, and the property is back at its fresh value.
    EXPECT_EQ(p.get(kOpacity), Variant(100));
    EXPECT_EQ(p.get(kScaleMethod), Variant(0)) << "a locked scale has nothing to lock";
    EXPECT_EQ(p.get(kImageType), Variant(0));
}

TEST_F(PictaHostTest, MaskedInvertedBitmapSavesAsLoadedAndReadsBackToTheSameDisplay)
{
    // An opaque bitmap: a magenta frame round a blue-green square.
    QImage image = solid(20, 20, qRgb(255, 0, 255), QImage::Format_RGB32);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is saved below. The square covers pixels 5 to 14, which leaves a frame 5 pixels
    // wide.
    QPainter(&image).fillRect(5, 5, 10, 10, QColor(0, 128, 255));
    const auto file = picture("framed.bmp", image);
    form.Show();
    Placed& first = place("First", nullptr, 0, 0, 20, 20);
    first.let(kScaleMethod, 3);
    ASSERT_TRUE(first.load(file));
    first.let(kMaskUsed, 2);
    PropertyBag bag = first.control->WriteTo();
    // The bag's "MaskUsed" is a flag, while the property of that name is stored under
    // "MaskSource". Magenta reads the same with red and blue swapped, so the "Mask" check does not
    // depend on the byte order.
    EXPECT_EQ(bag.ReadProperty("MaskUsed"), Variant(true)) << "MaskActive";
    EXPECT_EQ(bag.ReadProperty("MaskSource"), Variant(2)) << "the property MaskUsed";
    EXPECT_EQ(bag.ReadProperty("Mask"), Variant(0xFF00FF)) << "the key colour";
    // Only a stored form shows a picture inverted.
    bag.WriteProperty("Props", CLng(bag.ReadProperty("Props", 1)) | 64);

    // Bit 64 of "Props" has just been added to the first control's settings. The three controls
    // stand at x 0, 40 and 80, each 20 wide, so no sample of one can hit another.
    Placed& inverted = place("Inverted", &bag, 40, 0, 20, 20);
    ASSERT_TRUE(inverted.load(file)) << "a bitmap again, masked and inverted as stored";
    // Repaints at once, then samples the control whose left edge is at x: (2, 2) and (19, 19) lie
    // in the frame and (10, 10) in the square.
    const auto shownAt = [&](int x) {
        form.window()->repaint();
        const QImage shown = form.window()->grab().toImage();
        return std::vector<QRgb> { shown.pixel(x + 2, 2), shown.pixel(x + 10, 10), shown.pixel(x + 19, 19) };
    };
    const std::vector<QRgb> before = shownAt(40);
    EXPECT_EQ(before[0], qRgb(0xC0, 0xA0, 0x00)) << "the masked frame shows the form";
    // Each channel is taken from 255: (0, 128, 255) becomes (255, 127, 0).
    EXPECT_EQ(before[1], qRgb(255, 127, 0)) << "the square inverted";
    const PropertyBag saved = inverted.control->WriteTo();
    EXPECT_EQ(shownAt(40), before) << "saving leaves the display";
    Placed& again = place("Again", &saved, 80, 0, 20, 20);
    (void)again;
    EXPECT_EQ(shownAt(80), before) << "read back";

    // The bytes are the picture as loaded: neither masked nor inverted.
    QImage stored;
    // The bag must hold the unaltered picture because mask and inversion are stored beside it as
    // settings. If the bytes were already inverted, reading them back would invert them twice.
    const auto bytes = saved.ReadProperty("Image").get<platform::core::ByteArray>();
    ASSERT_TRUE(stored.loadFromData(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(stored.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(stored.pixel(10, 10), qRgb(0, 128, 255));
}

TEST_F(PictaHostTest, ImageTypeTellsWhatASavedPictureWouldBe)
{
    const auto png = picture("round.png", solid(8, 8, qRgba(10, 20, 30, 128)));
    const auto bmp = picture("plain.bmp", solid(8, 8, qRgb(10, 20, 30), QImage::Format_RGB32));
    Placed& p = place("P");
    EXPECT_EQ(p.get(kImageType), Variant(0)) << "no picture";
    ASSERT_TRUE(p.load(bmp));
    EXPECT_EQ(p.get(kImageType), Variant(10)) << "saved as PNG";
    // Only the setting changes here, not the picture, yet the answer goes from 10 to 1. The PNG
    // loaded next gives 10 with the setting still on.
    p.let(kOriginalFormat, true);
    EXPECT_EQ(p.get(kImageType), Variant(1)) << "the source's kind";
    ASSERT_TRUE(p.load(png));
    EXPECT_EQ(p.get(kImageType), Variant(10));
    Variant missing = std::string((dir / "none.png").string());
    EXPECT_EQ(p.call(kLoadImage, { Argument::ref(missing) }), Variant(false));
    EXPECT_EQ(p.get(kImageType), Variant(10)) << "a failed load keeps the picture";
}

TEST_F(PictaHostTest, TheBagIsWrittenInItsOrderAndReadBackWhole)
{
    QFile png(QString::fromStdString(picture("back.png", solid(30, 20, qRgb(90, 60, 30))).string()));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    PropertyBag stored;
    // The list stands in the order in which the control writes its keys, since the comparison
    // below is by position. "Props" is 273 here, that is 1 + 16 + 256.
    const std::vector<std::pair<std::string, Variant>> values {
        { "Image", Variant(platform::core::ByteArray(bytes.begin(), bytes.end())) }, { "Scaler", 4 },
        { "Opacity", 40 }, { "Mirror", 1 }, { "Angle", 30 }, { "Enabled", false }, { "MPointer", int16_t(2) },
        { "OLEdrop", int16_t(1) }, { "GrayScale", 2 }, { "HitTest", 1 }, { "Props", 1 | 16 | 256 },
        { "MaskUsed", false }, { "MaskColor", 0x123456 }, { "MaskSource", 0 }, { "ShadowColor", 0x111111 },
        { "ShadowDepth", 4 }, { "ShadowX", 3 }, { "ShadowY", 5 }, { "ShadowOpacity", 70 },
        { "Intensity", 12.5f }, { "ScaleCx", 24 }, { "ScaleCy", 16 }
    };
    for (const auto& [key, value] : values)
        stored.WriteProperty(key, value);
    Placed& p = place("Whole", &stored);
    const PropertyBag written = p.control->WriteTo();
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.entries())
        keys.push_back(key);
    std::vector<std::string> expected;
    for (const auto& [key, value] : values)
        if (key != "MaskUsed" && key != "MaskSource")
            expected.push_back(key);
    EXPECT_EQ(keys, expected) << "in order; the mask's keys at their defaults left out";
    for (const auto& [key, value] : values) {
        // The picture's bytes are not compared, only the presence and place of their key. For the
        // two keys left out, ReadProperty returns the default passed in, so they pass here and the
        // key list alone tells that they are absent.
        if (key != "Image") {
            EXPECT_TRUE(platform::forms::samePropertyValue(written.ReadProperty(key, value), value)) << key;
        }
    }
    // The picture itself is 30 x 20, so 24 x 16 can only come from the stored "ScaleCx" and
    // "ScaleCy".
    EXPECT_EQ(p.scales(), std::make_pair(24, 16)) << "a locked scale keeps the stored size";
}

TEST_F(PictaHostTest, TheLibraryMakesTheControlByItsIdentityAndNoCrossCommObject)
{
    EXPECT_EQ(
        platform::ole::CLSIDFromProgID("Picta.cPicta")->toString(), "{1C37D4E3-AF69-4762-A793-B7A9A2090136}");
    using GetClassObject = platform::ole::DllGetClassObjectProc;
    // The entry point is looked up by name in the loaded library, so the class is asked for as a
    // COM host would ask.
    auto* entry = reinterpret_cast<GetClassObject*>(dlsym(library, "DllGetClassObject"));
    const auto crossComm = platform::core::Guid::parse("{38A4DE47-91AA-4CEE-9DB9-C578FAAAF6E3}");
    ASSERT_TRUE(crossComm);
    platform::ole::ComPtr<platform::ole::IClassFactory> factory;
    // The CrossComm class cannot be created from outside. Its object is reached only through a
    // control, as the end of this test does.
    EXPECT_EQ(entry(&*crossComm, &platform::ole::IID_IClassFactory, factory.putVoid()),
        platform::ole::CLASS_E_CLASSNOTAVAILABLE);
    Placed& p = place("P");
    // The second interface answers by its own identity.
    const auto crossCommInterface = platform::core::Guid::parse("{275FA149-6204-4489-B5DE-78E572DF2449}");
    // The interface is requested from the placed control's own object by its identity, not by a
    // class.
    auto cross = platform::ole::ComPtr<platform::ole::IUnknown>::share(p.control->object())
                     .as<platform::ole::IDispatch>(*crossCommInterface);
    ASSERT_TRUE(cross);
    EXPECT_TRUE(platform::ole::Dispatch(std::move(cross)).Get(0x68030000).isObject()) << "CrossTalkClass";
}
