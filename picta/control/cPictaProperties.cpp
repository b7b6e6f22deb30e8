/*
 * Declares the control's properties as one constant table and offers lookups and a range check
 * over it. Each row joins a public name and dispatch number to a getter, a setter, a bag key with
 * its default, and the name used for change notices. Getters mostly read the control's fields
 * directly, while setters convert the incoming Variant and go through the control's let methods,
 * so that side effects such as redrawing stay there. The range check is separate from the setters:
 * a caller has to ask accepts() before it calls a row's let.
 */
#include "picta/control/cPictaProperties.h"

#include "picta/control/cPicta.h"
#include "platform/core/Convert.h"
#include "platform/core/PropertyTable.h"
#include "platform/ole/ObjectVariants.h"

#include <array>

namespace picta {

namespace {

using platform::core::CBool;
using platform::core::CDbl;
using platform::core::CInt;
using platform::core::CLng;
using platform::core::Variant;
using Range = PictaProperty::Range;

// Limits are inclusive at both ends.
constexpr Range kHitTests { 0, 3 };
constexpr Range kIntensity { -100, 100 };
// The same limits as letMaskUsed checks for itself; change both together.
constexpr Range kMaskSources { 0, 5 };
constexpr Range kShadowDepths { 0, 10 };
// Used for ShadowOpacity only. The Opacity row has no range, so whatever converts to a Long
// reaches letOpacity.
constexpr Range kPercent { 0, 100 };

// The cast keeps all 32 bits, so a colour with the top bit set survives as a negative Long:
// -2147483633 becomes 0x8000000F.
uint32_t color(const Variant& v)
{
    return static_cast<uint32_t>(CLng(v));
}
// The reverse of color(): callers get a signed Long, so 0x8000000F is handed out as -2147483633.
Variant colorVariant(uint32_t c)
{
    return Variant(static_cast<int32_t>(c));
}

} // namespace

// The rows reach the control's fields as a member of it would.
struct PictaPropertyAccess {
    // The array is built on the first call and stays at one address for the rest of the program,
    // so callers may keep pointers to its rows.
    static const std::array<PictaProperty, 24>& rows()
    {
        using C = cPicta;
        // The bag default of MouseIcon: a picture variant made from a null picture, so that the
        // default has the same kind as the getter's result.
        const Variant none = platform::ole::pictureVariant(nullptr);
        // The initialisers are positional and must follow the field order of PictaProperty. The
        // array size has to match the rows: one row too many doesn't compile, but one too few
        // leaves an empty row with a null name at the end. The lambdas must not capture, since
        // they are stored as plain function pointers. Name, bag key and notice can differ, as for
        // ScaleMethod, kept under "Scaler" and notified as "Stretch"; each is a separate contract,
        // so renaming one must not drag the others along.
        static const std::array<PictaProperty, 24> table { {
            { "AutoRedraw", 0x68030018, "Props", C::kAutoRedraw, Variant(false), {}, "AutoRedraw",
                [](const C& c) { return Variant((c.Props_ & C::kAutoRedraw) != 0); },
                [](C& c, const Variant& v) { c.letAutoRedraw(CBool(v)); } },
            { "mHWND", 0x68030017, nullptr, 0, {}, {}, nullptr, [](const C& c) { return Variant(c.mHWND()); },
                nullptr },
            { "HitTest", 0x68030016, "HitTest", 0, Variant(0), kHitTests, "HitTest",
                [](const C& c) { return Variant(c.HitTest_); },
                [](C& c, const Variant& v) { c.letHitTest(CLng(v)); } },
            { "MaskColor", 0x68030015, "MaskColor", 0, Variant(int32_t(0x8000000F)), {}, "MaskColor",
                [](const C& c) { return colorVariant(c.MaskColor_); },
                [](C& c, const Variant& v) { c.letMaskColor(color(v)); } },
            { "MaskUsed", 0x68030014, "MaskSource", 0, Variant(0), kMaskSources, "MaskUsed",
                [](const C& c) { return Variant(c.MaskUsed_); },
                [](C& c, const Variant& v) { c.letMaskUsed(CLng(v)); } },
            { "AutoSize", 0x68030013, "Props", C::kAutoSize, Variant(false), {}, "AutoSize",
                [](const C& c) { return Variant((c.Props_ & C::kAutoSize) != 0); },
                [](C& c, const Variant& v) { c.letAutoSize(CBool(v)); } },
            { "ScaleMethod", 0x68030012, "Scaler", 0, Variant(0), {}, "Stretch",
                [](const C& c) { return Variant(c.ScaleMethod_); },
                [](C& c, const Variant& v) { c.letScaleMethod(CLng(v)); } },
            { "StretchQuality", 0x68030011, "Props", C::kStretchQuality, Variant(false), {}, "StretchQuality",
                [](const C& c) { return Variant((c.Props_ & C::kStretchQuality) != 0); },
                [](C& c, const Variant& v) { c.letStretchQuality(CBool(v)); } },
            { "Opacity", 0x68030010, "Opacity", 0, Variant(100), {}, "Opacity",
                [](const C& c) { return Variant(c.Opacity_); },
                [](C& c, const Variant& v) { c.letOpacity(CLng(v)); } },
            { "OriginalFormat", 0x6803000F, "Props", C::kOriginalFormat, Variant(false), {}, "OriginalFormat",
                [](const C& c) { return Variant((c.Props_ & C::kOriginalFormat) != 0); },
                [](C& c, const Variant& v) { c.letOriginalFormat(CBool(v)); } },
            { "Enabled", 0x6803000E, "Enabled", 0, Variant(true), {}, "Enabled",
                [](const C& c) { return Variant(c.Enabled()); },
                [](C& c, const Variant& v) { c.letEnabled(CBool(v)); } },
            { "ShadowEnabled", 0x6803000D, "Props", C::kShadowEnabled, Variant(false), {}, "ShadowEnabled",
                [](const C& c) { return Variant((c.Props_ & C::kShadowEnabled) != 0); },
                [](C& c, const Variant& v) { c.letShadowEnabled(CBool(v)); } },
            { "ShadowColor", 0x6803000C, "ShadowColor", 0, Variant(0x404040), {}, "ShadowColor",
                [](const C& c) { return colorVariant(c.ShadowColor_); },
                [](C& c, const Variant& v) { c.letShadowColor(color(v)); } },
            { "ShadowOffsetX", 0x6803000B, "ShadowX", 0, Variant(2), {}, "ShadowOffsetX",
                [](const C& c) { return Variant(c.ShadowOffsetX_); },
                [](C& c, const Variant& v) { c.letShadowOffsetX(CLng(v)); } },
            { "ShadowOffsetY", 0x6803000A, "ShadowY", 0, Variant(2), {}, "ShadowOffsetY",
                [](const C& c) { return Variant(c.ShadowOffsetY_); },
                [](C& c, const Variant& v) { c.letShadowOffsetY(CLng(v)); } },
            { "ShadowDepth", 0x68030009, "ShadowDepth", 0, Variant(2), kShadowDepths, "ShadowDepth",
                [](const C& c) { return Variant(c.ShadowDepth_); },
                [](C& c, const Variant& v) { c.letShadowDepth(CLng(v)); } },
            { "ShadowOpacity", 0x68030008, "ShadowOpacity", 0, Variant(50), kPercent, "ShadowOpacity",
                [](const C& c) { return Variant(c.ShadowOpacity_); },
                [](C& c, const Variant& v) { c.letShadowOpacity(CLng(v)); } },
            { "MousePointer", 0x68030007, "MPointer", 0, Variant(int16_t(0)), {}, "MousePointer",
                [](const C& c) { return Variant(c.MousePointer()); },
                [](C& c, const Variant& v) { c.letMousePointer(CInt(v)); } },
            { "MouseIcon", 0x68030006, "MIcon", 0, none, {}, "MouseIcon",
                [](const C& c) { return platform::ole::pictureVariant(c.MouseIcon()); },
                [](C& c, const Variant& v) { c.letMouseIcon(v); }, true },
            { "OLEDropMode", 0x68030005, "OLEdrop", 0, Variant(int16_t(0)), {}, "OLEDropMode",
                [](const C& c) { return Variant(c.OLEDropMode()); },
                [](C& c, const Variant& v) { c.letOLEDropMode(CInt(v)); } },
            { "GDIplusInitialized", 0x68030004, nullptr, 0, {}, {}, nullptr,
                [](const C& c) { return Variant(c.GDIplusInitialized()); }, nullptr },
            { "GDIplusEnabled", 0x68030003, nullptr, 0, {}, {}, nullptr,
                [](const C& c) { return Variant(c.GDIplusEnabled()); }, nullptr },
            { "IntensityOffset", 0x68030002, "Intensity", 0, Variant(0.0f), kIntensity, "Intensity",
                [](const C& c) { return Variant(c.IntensityOffset_); },
                [](C& c, const Variant& v) { c.letIntensityOffset(static_cast<float>(CDbl(v))); } },
            { "ImageType", 0x68030019, nullptr, 0, {}, {}, nullptr,
                [](const C& c) { return Variant(c.ImageType()); }, nullptr },
        } };
        return table;
    }
};

namespace cPictaProperties {

// A view of the static table, with no copy, so it stays valid after the call.
std::span<const PictaProperty> rows()
{
    return PictaPropertyAccess::rows();
}

// A linear search that returns the first match, or null for an unknown name, so the caller must
// test the result.
const PictaProperty* byName(std::string_view name)
{
    for (const PictaProperty& row : rows())
        if (platform::core::samePropertyName(row.name, name))
            return &row;
    return nullptr;
}

// Finds rows that have a bag key to themselves. Here the comparison is exact, and "Props" gives
// null, because five rows share that key and none of them alone stands for its value.
const PictaProperty* byBagKey(std::string_view key)
{
    // bagKey is tested before the comparison because read-only rows have a null key, which must
    // not be turned into a string_view.
    for (const PictaProperty& row : rows())
        if (row.bagKey && !row.propsBit && key == row.bagKey)
            return &row;
    return nullptr;
}

bool accepts(const PictaProperty& row, const Variant& value)
{
    // Rows without a range return before the conversion, so a value that is not a number, such as
    // the picture for MouseIcon, never reaches CDbl.
    if (!row.range)
        return true;
    // Compares the value before the setter rounds it: 10.4 for ShadowDepth is refused, although
    // CLng would make it 10.
    const double v = CDbl(value);
    return v >= row.range->lo && v <= row.range->hi;
}

} // namespace cPictaProperties

} // namespace picta
