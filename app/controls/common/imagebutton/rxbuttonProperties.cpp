/*
 * Describes the button's properties in one static table and moves their values between the model
 * and Variants. A caller finds a row by name or walks them all, then passes the row's field to
 * toVariant or fromVariant, which reach the model through a pointer to member. Rows without such a
 * pointer, namely MousePointer, MouseIcon and hwnd, have no value in the model. The table's
 * defaults are not those of a fresh model: ButtonStyle is 1 here but 13 there.
 */
#include "app/controls/common/imagebutton/rxbuttonProperties.h"

#include "platform/core/Convert.h"
#include "platform/core/PropertyTable.h"

#include <array>

namespace rxbuttonProperties {

using platform::core::Variant;
using A = After;

namespace {

// An object Variant with a null pointer, which is not the same as an empty Variant. It must stay
// above kRows: objects in one source file are initialised in order, and the rows copy it.
const Variant kNothing = Variant(platform::core::Object { nullptr, "Nothing" });
// The set top bit marks an OLE system colour with its index in the low byte, so these follow the
// system's current colours instead of being fixed RGB values.
constexpr uint32_t kButtonFace = 0x8000000F;
constexpr uint32_t kButtonText = 0x80000012;
constexpr uint32_t kInfoBack = 0x80000018;

Variant lng(int32_t v)
{
    return Variant(v);
}
Variant text(const char* v)
{
    // The std::string is built explicitly because C++ prefers converting a bare character pointer
    // to bool over constructing a string from it.
    return Variant(std::string(v));
}

// The Caption is written with its read default: a caption equal to a
// written default of its own ("rxbutton1") would be left out and read back
// as "rxbutton".
const std::array<Row, 38> kRows { {
    { "ButtonStyle", "ButtonStyle", A::StyleScheme, &M::ButtonStyle, lng(1), lng(1) },
    { "ShowFocusRect", "ShowFocusRect", A::Store, &M::ShowFocusRect, Variant(false), Variant(false) },
    { "Enabled", "Enabled", A::Enabled, &M::Enabled, Variant(true), Variant(true) },
    { "Font", "Font", A::Font, &M::Font, {}, {} },
    { "BackColor", "BackColor", A::BackColor, &M::BackColor, {}, {}, kButtonFace },
    { "Caption", "Caption", A::Caption, &M::Caption, text("rxbutton"), text("rxbutton") },
    { "ForeColor", "ForeColor", A::HostForeColor, &M::ForeColor, {}, {}, kButtonText },
    { "ForeColorHover", "ForeColorHover", A::HostForeColor, &M::ForeColorHover, {}, {}, kButtonText },
    { "Mode", "Mode", A::Mode, &M::Mode, lng(0), lng(0) },
    { "Value", "Value", A::Value, &M::Value, Variant(false), Variant(false) },
    { "MousePointer", "MousePointer", A::MousePointer, {}, Variant(int16_t(0)), Variant(int16_t(0)) },
    { "HandPointer", "HandPointer", A::HandPointer, &M::HandPointer, Variant(false), Variant(false) },
    { "MouseIcon", "MouseIcon", A::MouseIcon, {}, kNothing, kNothing },
    { "PictureNormal", "PictureNormal", A::PictureNormal, &M::PictureNormal, kNothing, kNothing },
    { "PictureHot", "PictureHot", A::OtherPicture, &M::PictureHot, kNothing, kNothing },
    { "PictureDown", "PictureDown", A::OtherPicture, &M::PictureDown, kNothing, kNothing },
    { "PictureAlign", "PictureAlign", A::RedrawWithPicture, &M::PictureAlign, lng(1), lng(1) },
    { "PictureEffectOnOver", "PictureEffectOnOver", A::Redraw, &M::PictureEffectOnOver, lng(1), lng(1) },
    { "PictureEffectOnDown", "PictureEffectOnDown", A::Redraw, &M::PictureEffectOnDown, lng(2), lng(2) },
    { "PicturePushOnHover", "PicturePushOnHover", A::Redraw, &M::PicturePushOnHover, Variant(false),
        Variant(false) },
    { "PictureShadow", "PictureShadow", A::Redraw, &M::PictureShadow, Variant(false), Variant(false) },
    { "PictureOpacity", "PictureOpacity", A::Redraw, &M::PictureOpacity, Variant(uint8_t(255)),
        Variant(uint8_t(255)) },
    { "PictureOpacityOnOver", "PictureOpacityOnOver", A::Redraw, &M::PictureOpacityOnOver,
        Variant(uint8_t(255)), Variant(uint8_t(255)) },
    { "DisabledPictureMode", "DisabledPictureMode", A::Redraw, &M::DisabledPictureMode, lng(0), lng(0) },
    { "CaptionEffects", "CaptionEffects", A::Redraw, &M::CaptionEffects, lng(0), text("") },
    { "UseMaskColor", "UseMaskColor", A::RedrawWithPicture, &M::UseMaskColor, Variant(true), Variant(true) },
    { "MaskColor", "MaskColor", A::Redraw, &M::MaskColor, lng(0xE0E0E0), lng(0xE0E0E0) },
    { "CaptionAlign", "CaptionAlign", A::Redraw, &M::CaptionAlign, lng(1), lng(1) },
    { "ToolTip", "ToolTip", A::Redraw, &M::ToolTip, text(""), text("") },
    { "ToolTipType", "TooltipType", A::Redraw, &M::ToolTipType, lng(0), lng(0), 0, "ToolTipType" },
    { "ToolTipIcon", "TooltipIcon", A::Redraw, &M::ToolTipIcon, lng(0), lng(0), 0, "TooltipIcon" },
    { "TooltipTitle", "TooltipTitle", A::Redraw, &M::TooltipTitle, text(""), text("") },
    { "TooltipBackColor", "TooltipBackColor", A::Redraw, &M::TooltipBackColor, {}, {}, kInfoBack,
        "TooltipBackcolor" },
    { "RightToLeft", "RightToLeft", A::Redraw, &M::RightToLeft, Variant(false), Variant(false) },
    { "DropDownSymbol", "DropDownSymbol", A::Redraw, &M::DropDownSymbol, lng(0), lng(0) },
    { "DropDownSeparator", "DropDownSeparator", A::Redraw, &M::DropDownSeparator, Variant(false),
        Variant(false) },
    { "ColorScheme", "ColorScheme", A::SchemeColors, &M::ColorScheme, lng(0), lng(0) },
    { "hwnd", nullptr, A::ReadOnly, {}, {}, {} },
} };

} // namespace

std::span<const Row> rows()
{
    // The span views static storage, so it and pointers to its rows need no owner. The array's
    // size is written by hand: an extra row does not compile until it is raised, while removing a
    // row without lowering it leaves a blank one at the end.
    return kRows;
}

const Row* byName(std::string_view name)
{
    // A linear search that compares Row::name alone and returns the first match. An unknown name
    // gives null, which callers must check before using the row.
    for (const Row& row : kRows)
        if (platform::core::samePropertyName(row.name, name))
            return &row;
    return nullptr;
}

Variant toVariant(const rxbuttonModel& model, const Field& field)
{
    // The lambda is compiled once for each type Field can hold, and std::visit needs the same
    // return type from all of them, hence the explicit Variant.
    return std::visit(
        [&](auto member) -> Variant {
            using F = decltype(member);
            // The test has to be made at compile time, as model.*member would not compile for
            // std::monostate. In the other branch the member's declared type selects the
            // converter: PictureOpacity goes through PropertyValue<uint8_t>, Enabled through
            // PropertyValue<bool>. The reference and const are stripped because model.*member
            // yields a const reference type here.
            if constexpr (std::is_same_v<F, std::monostate>)
                return Variant();
            else
                return platform::core::PropertyValue<std::remove_cvref_t<decltype(model.*member)>>::toVariant(
                    model.*member);
        },
        field);
}

void fromVariant(rxbuttonModel& model, const Field& field, const Variant& value)
{
    // Only the member is written. Nothing here acts on the row's After value, so any redraw or
    // other follow-up is left to the caller.
    std::visit(
        [&](auto member) {
            using F = decltype(member);
            // For a row without a model member the value is dropped silently, so such properties
            // have to be handled before this call.
            if constexpr (!std::is_same_v<F, std::monostate>)
                model.*member = platform::core::PropertyValue<
                    std::remove_cvref_t<decltype(model.*member)>>::fromVariant(value);
        },
        field);
}

} // namespace rxbuttonProperties
