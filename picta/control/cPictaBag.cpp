// The display control's settings in its host's property bag.
#include "picta/control/cPicta.h"
#include "picta/control/cPictaProperties.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/ole/ObjectVariants.h"

#include <array>
#include <string_view>

namespace picta {

using platform::core::CBool;
using platform::core::CInt;
using platform::core::CLng;
using platform::core::Variant;
using platform::forms::PropertyBag;

// Saves and restores the control's settings through one table that pairs each bag key with the
// functions that write and read it. Writing walks the table in its own order, while reading
// follows a separate order, because some keys decide whether later ones are looked up. Private
// fields are set directly, not through the property setters, so nothing is laid out key by key.
// The picture's bytes are fetched first but decoded last, in afterReading, once the settings that
// govern loading are in place. That step then applies the mask and inversion and ends with a
// layout.
struct PictaBag {
    // One key: what is written under it, and what a stored value sets.
    struct Key {
        const char* name;
        // Empty: the default of the property kept under this key.
        Variant ownDefault;
        Variant (*write)(const cPicta&);
        // Null for "Image", whose bytes go to afterReading instead; calling it for that key would
        // crash, so the key must stay out of the reading order.
        void (*read)(cPicta&, const Variant&);
    };

    static Variant defaultOf(const Key& key)
    {
        // A property row kept under the same bag key wins, and ownDefault counts only when there
        // is none. Reading and writing both come here, so a value left out as a default comes back
        // the same.
        if (const PictaProperty* row = cPictaProperties::byBagKey(key.name))
            return row->bagDefault;
        return key.ownDefault;
    }

    static const Key& key(std::string_view name)
    {
        for (const Key& k : keys())
            if (name == k.name)
                return k;
        // Reached only by a name that is not in the table, such as a misspelt entry in the reading
        // order.
        platform::core::raise(platform::core::vbErrInternal);
    }

    // In the order they are written.
    static const std::array<Key, 24>& keys()
    {
        using C = cPicta;
        const Variant none = platform::ole::pictureVariant(nullptr);
        // Three keys do not match the field names: "MaskUsed" holds MaskActive_, "MaskSource"
        // holds MaskUsed_ and "Mask" holds MaskKeyColor_. Props is written without kCacheActive, a
        // run-time state that afterReading sets again. The image writer casts const away because
        // imageBytes alters the picture while it encodes.
        static const std::array<Key, 24> table { {
            { "Image", {}, [](const C& c) { return Variant(const_cast<C&>(c).imageBytes()); }, nullptr },
            { "Scaler", {}, [](const C& c) { return Variant(c.ScaleMethod_); },
                [](C& c, const Variant& v) { c.ScaleMethod_ = CLng(v); } },
            { "Opacity", {}, [](const C& c) { return Variant(c.Opacity_); },
                [](C& c, const Variant& v) { c.Opacity_ = CLng(v); } },
            { "Mirror", Variant(0), [](const C& c) { return Variant(c.Mirror_); },
                [](C& c, const Variant& v) { c.Mirror_ = CLng(v); } },
            { "Angle", Variant(0), [](const C& c) { return Variant(c.Angle_); },
                [](C& c, const Variant& v) { c.Angle_ = CLng(v); } },
            { "Enabled", {}, [](const C& c) { return Variant(c.Enabled()); },
                [](C& c, const Variant& v) { c.Enabled(CBool(v)); } },
            { "MPointer", {}, [](const C& c) { return Variant(c.MousePointer()); },
                [](C& c, const Variant& v) {
                    // An error from a stored value the host will not take is swallowed, so the
                    // keys after it are still read.
                    platform::core::resumeNext([&] { c.MousePointer(CInt(v)); });
                } },
            { "OLEdrop", {}, [](const C& c) { return Variant(c.OLEDropMode()); },
                [](C& c, const Variant& v) { platform::core::resumeNext([&] { c.OLEDropMode(CInt(v)); }); } },
            { "MIcon", {}, [](const C& c) { return platform::ole::pictureVariant(c.MouseIcon()); },
                [](C& c, const Variant& v) {
                    platform::core::resumeNext([&] { c.MouseIcon(platform::ole::pictureOf(v)); });
                } },
            { "GrayScale", Variant(-1), [](const C& c) { return Variant(c.GrayScale_); },
                [](C& c, const Variant& v) { c.GrayScale_ = CLng(v); } },
            { "HitTest", {}, [](const C& c) { return Variant(c.HitTest_); },
                [](C& c, const Variant& v) { c.HitTest_ = CLng(v); } },
            { "Props", Variant(1), [](const C& c) { return Variant(c.Props_ & ~C::kCacheActive); },
                [](C& c, const Variant& v) { c.Props_ = CLng(v); } },
            { "MaskUsed", Variant(false), [](const C& c) { return Variant(c.MaskActive_); },
                [](C& c, const Variant& v) { c.MaskActive_ = CBool(v); } },
            { "MaskColor", {}, [](const C& c) { return Variant(static_cast<int32_t>(c.MaskColor_)); },
                [](C& c, const Variant& v) { c.MaskColor_ = static_cast<uint32_t>(CLng(v)); } },
            { "MaskSource", {}, [](const C& c) { return Variant(c.MaskUsed_); },
                [](C& c, const Variant& v) { c.MaskUsed_ = CLng(v); } },
            { "Mask", Variant(int32_t(0x8000000F)),
                [](const C& c) { return Variant(static_cast<int32_t>(c.MaskKeyColor_)); },
                [](C& c, const Variant& v) { c.MaskKeyColor_ = static_cast<uint32_t>(CLng(v)); } },
            { "ShadowColor", {}, [](const C& c) { return Variant(static_cast<int32_t>(c.ShadowColor_)); },
                [](C& c, const Variant& v) { c.ShadowColor_ = static_cast<uint32_t>(CLng(v)); } },
            { "ShadowDepth", {}, [](const C& c) { return Variant(c.ShadowDepth_); },
                [](C& c, const Variant& v) { c.ShadowDepth_ = CLng(v); } },
            { "ShadowX", {}, [](const C& c) { return Variant(c.ShadowOffsetX_); },
                [](C& c, const Variant& v) { c.ShadowOffsetX_ = CLng(v); } },
            { "ShadowY", {}, [](const C& c) { return Variant(c.ShadowOffsetY_); },
                [](C& c, const Variant& v) { c.ShadowOffsetY_ = CLng(v); } },
            { "ShadowOpacity", {}, [](const C& c) { return Variant(c.ShadowOpacity_); },
                [](C& c, const Variant& v) { c.ShadowOpacity_ = CLng(v); } },
            { "Intensity", {}, [](const C& c) { return Variant(c.IntensityOffset_); },
                [](C& c, const Variant& v) {
                    c.IntensityOffset_ = static_cast<float>(platform::core::CDbl(v));
                } },
            { "ScaleCx", Variant(0), [](const C& c) { return Variant(c.RenderWidth_); },
                [](C& c, const Variant& v) { c.RenderWidth_ = CLng(v); } },
            { "ScaleCy", Variant(0), [](const C& c) { return Variant(c.RenderHeight_); },
                [](C& c, const Variant& v) { c.RenderHeight_ = CLng(v); } },
        } };
        return table;
    }

    static void write(const cPicta& c, PropertyBag& bag)
    {
        for (const Key& k : keys()) {
            const std::string_view name = k.name;
            // The key colour means something only with an active mask. Reading skips it by the
            // same test, so the two conditions must change together.
            if (name == "Mask" && !c.MaskActive_)
                continue;
            // With the other scale methods the layout works out the size afresh, so only method 4
            // has a size worth keeping.
            if ((name == "ScaleCx" || name == "ScaleCy") && c.ScaleMethod_ != 4)
                continue;
            bag.WriteProperty(name, k.write(c), defaultOf(k));
        }
    }

    static void read(cPicta& c, const PropertyBag& bag)
    {
        // "MaskUsed" must come before "Mask", and "Scaler" before "ScaleCx" and "ScaleCy", because
        // the tests in the loop use the values just read. "Image" is absent, having no reader.
        static constexpr std::array<const char*, 23> kOrder { "Scaler", "Opacity", "Mirror", "Angle",
            "GrayScale", "HitTest", "Props", "MaskUsed", "MaskColor", "MaskSource", "Mask", "Enabled",
            "MIcon", "MPointer", "OLEdrop", "ScaleCx", "ScaleCy", "ShadowColor", "ShadowDepth", "ShadowX",
            "ShadowY", "ShadowOpacity", "Intensity" };
        // Read with Integer defaults.
        static constexpr std::array<std::string_view, 5> kShort { "Opacity", "ShadowDepth", "ShadowX",
            "ShadowY", "ShadowOpacity" };
        const Variant image = bag.ReadProperty("Image", Variant(platform::core::ByteArray {}));
        for (const char* name : kOrder) {
            const std::string_view n = name;
            if (n == "Mask" && !c.MaskActive_)
                continue;
            if ((n == "ScaleCx" || n == "ScaleCy") && c.ScaleMethod_ != 4)
                continue;
            const Key& k = key(n);
            Variant fallback = defaultOf(k);
            // CInt narrows the fallback to 16 bits, so the defaults of these keys must lie within
            // -32768 to 32767. The readers widen the result again with CLng.
            if (std::find(kShort.begin(), kShort.end(), n) != kShort.end())
                fallback = Variant(CInt(fallback));
            k.read(c, bag.ReadProperty(n, fallback));
        }
        c.afterReading(image);
    }
};

platform::core::ByteArray cPicta::imageBytes()
{
    platform::core::ByteArray bytes;
    const int32_t kind = image_->ImageType();
    // The checkerboard is only the design-time placeholder, so it is saved as no picture at all.
    if (kind == img_CheckerBoard)
        return bytes;
    if (kind == img_Bitmap || kind == img_BmpARGB || kind == img_BmpPARGB) {
        // Bitmaps are stored as PNG, which needs zlib or GDI+. With neither, the result is empty,
        // and afterReading takes empty bytes as no picture.
        if (!image_->isZlibEnabled() && !image_->isGDIplusEnabled())
            return bytes;
        // Encoded as loaded, then shown as before.
        ApplyMirror(0);
        if (MaskActive_)
            RemoveMask();
        // Inverting twice gives the first value back, as 200 becomes 55 and then 200 again, so the
        // same call undoes the effect here and restores it after the encoding.
        if (Props_ & kInverted)
            image_->MakeImageInverse();
        image_->SaveToStream_PNG(bytes);
        ApplyMirror(0);
        // The mask goes back on before the inversion, as in afterReading, because the key colour
        // is one of the uninverted picture.
        if (MaskActive_)
            applyMaskColor(ResolveColor(MaskKeyColor_));
        if (Props_ & kInverted)
            image_->MakeImageInverse();
        return bytes;
    }
    // Other kinds are written in the bytes they were loaded from, without encoding them again.
    image_->GetOrginalFormat(bytes);
    return bytes;
}

void cPicta::afterReading(const Variant& image)
{
    // If the container cannot tell its scale mode, the field keeps the value it had.
    platform::core::resumeNext([&] { ContainerScaleMode_ = ContainerScaleMode(); });
    image_->HighQualityInterpolation((Props_ & kStretchQuality) != 0);
    platform::core::ByteArray bytes;
    // A stored value of another type leaves bytes empty and is handled as a missing picture.
    if (image.holds<platform::core::ByteArray>())
        bytes = image.get<platform::core::ByteArray>();
    // In design mode the original is kept whatever the flag says, since imageBytes may have to
    // write it back to the bag.
    const bool keep = !userMode() || (Props_ & kOriginalFormat);
    if (bytes.empty()
        || !image_->LoadPicture_Stream(bytes, roundedScaleWidth(), roundedScaleHeight(), 0, 0, keep, 32)) {
        // Method 4 takes its size from RenderWidth_ and RenderHeight_, which are zeroed below;
        // left in place it would lay out every later picture at 0 by 0.
        if (ScaleMethod_ == 4)
            ScaleMethod_ = 0;
        // Only these two bits survive a failed load. Props of 385 (1 + 128 + 256) becomes 1, which
        // drops the shadow and the rotation.
        Props_ &= kStretchQuality | kOriginalFormat;
        Angle_ = 0;
        Opacity_ = 100;
        Mirror_ = 0;
        RenderWidth_ = RenderHeight_ = 0;
        LayoutImage();
        return;
    }
    // Each step has its own resumeNext, so a failure in one does not keep the following ones from
    // running.
    platform::core::resumeNext([&] { ApplyMirror(0); });
    platform::core::resumeNext([&] {
        if (MaskActive_)
            applyMaskColor(ResolveColor(MaskKeyColor_));
    });
    platform::core::resumeNext([&] {
        if (Props_ & kInverted)
            image_->MakeImageInverse();
    });
    platform::core::resumeNext([&] {
        if ((Props_ & kAutoRedraw) && userMode()) {
            Props_ |= kCacheActive;
            // Before the first layout the render width is still 0 unless method 4 restored one.
            // RenderCache then returns false and the hit area has to be rebuilt here.
            if (!RenderCache(true, true))
                RebuildHitArea();
        }
    });
    platform::core::resumeNext([&] {
        if (Props_ & kShadowEnabled)
            RebuildShadow();
    });
    // Comes last because it settles the final size and position, and draws the cache again to
    // match.
    LayoutImage();
}

void cPicta::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // Comes before the reading, which ends by decoding and drawing the picture, because the
    // coordinator is what holds the GDI+ token.
    JoinCoordinator();
    PictaBag::read(*this, PropBag);
}

void cPicta::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PictaBag::write(*this, PropBag);
}

} // namespace picta
