/*
 * Keeps the gradient label's property values in props_ and makes each change announced and
 * visible. One constant table of rows drives access by name, loading from the property bag and
 * saving to it, so the three agree on names and types. A let by name converts into a copy, stores
 * it, and then passes through afterLet, which corrects the label type, announces the change and
 * redraws. Fonts take their own path through Fount. Loading bypasses the setters and draws
 * nothing, so the picture first appears with a later resize or show. Mouse events are passed on to
 * the host's handlers.
 */
#include "app/controls/common/gdxLabel.h"

#include "app/controls/common/ControlPainting.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cmath>

using platform::core::Variant;
using namespace platform::gdi;

namespace gdxLabelProperties {

namespace {

// Variants carry colours as signed 32-bit numbers, so a system colour with the top bit set turns
// negative: 0x80000014 is held as -2147483628.
Variant oleColour(uint32_t v)
{
    return Variant(static_cast<int32_t>(v));
}

// Each default repeats the initial value of the same member in gdxLabelProps; change both
// together, or a new label and one loaded from an empty bag will differ. The array size is fixed,
// so a new property needs the count raised too. A field without a row would be handled as the
// first row by byField.
const std::array<Row, 25> kLabelRows { {
    { "GradientType", &P::GradientType, Setter::Redraw, Variant(1) },
    { "Caption", &P::Caption, Setter::Redraw, {} },
    { "Fount", &P::Fount, Setter::Fount, {} },
    { "CaptionColour", &P::CaptionColour, Setter::Redraw, oleColour(0xFFFFFF) },
    { "Colour1", &P::Colour1, Setter::Redraw, oleColour(0) },
    { "Colour2", &P::Colour2, Setter::Redraw, oleColour(0xFF0000) },
    { "Colour3", &P::Colour3, Setter::Redraw, oleColour(0xFFFF) },
    { "Colour4", &P::Colour4, Setter::Redraw, oleColour(0xFF) },
    { "LabelType", &P::LabelType, Setter::LabelType, Variant(0) },
    { "CaptionAlignment", &P::CaptionAlignment, Setter::Redraw, Variant(0) },
    { "BorderStyle", &P::BorderStyle, Setter::Redraw, Variant(0) },
    { "HighlightColour", &P::HighlightColour, Setter::Redraw, oleColour(0x80000014) },
    { "HighlightDKColour", &P::HighlightDKColour, Setter::Redraw, oleColour(0x80000016) },
    { "ShadowColour", &P::ShadowColour, Setter::Redraw, oleColour(0x80000010) },
    { "ShadowDKColour", &P::ShadowDKColour, Setter::Redraw, oleColour(0x80000015) },
    { "FlatBorderColour", &P::FlatBorderColour, Setter::Redraw, oleColour(0) },
    { "TextShadowColour", &P::TextShadowColour, Setter::Redraw, oleColour(0) },
    { "TextShadow", &P::TextShadow, Setter::Redraw, Variant(false) },
    { "TextShadowYOffset", &P::TextShadowYOffset, Setter::Redraw, Variant(int16_t(2)) },
    { "TextShadowXOffset", &P::TextShadowXOffset, Setter::Redraw, Variant(int16_t(2)) },
    { "WordWrap", &P::WordWrap, Setter::Redraw, Variant(false) },
    { "Offset", &P::Offset, Setter::Redraw, Variant(int16_t(6)) },
    { "NonTTError", &P::NonTTError, Setter::StoreOnly, Variant(true) },
    { "Version", &P::Version, Setter::Version, Variant(std::string()) },
    { "GradientAngle", &P::GradientAngle, Setter::Redraw, Variant(0.0f) },
} };

// A missing font still becomes an object, one that holds nothing, so that fountOf can turn it back
// into a null font instead of raising a type mismatch.
Variant fountVariant(const platform::ole::Font& font)
{
    return font ? Variant(platform::core::Object { font, "Font" })
                : Variant(platform::core::Object { nullptr, "Nothing" });
}

platform::ole::Font fountOf(const Variant& value)
{
    if (const auto* object = std::get_if<platform::core::Object>(&value.value()))
        return std::static_pointer_cast<platform::ole::StdFont>(object->ptr);
    platform::core::raise(platform::core::vbErrTypeMismatch);
}

// The range is tested before the cast because converting a finite double that a float cannot hold
// is undefined. 1E+39 raises an overflow, while infinities and NaN pass through.
float singleOf(const Variant& value)
{
    const double v = platform::core::CDbl(value);
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<float>(v);
}

Variant toVariant(const P& props, const Field& field)
{
    // The visitor is compiled once for each member type the variant can hold; fonts and floats
    // have conversions of their own here, the rest go through PropertyValue.
    return std::visit(
        [&](auto member) -> Variant {
            using T = std::remove_cvref_t<decltype(props.*member)>;
            if constexpr (std::is_same_v<T, platform::ole::Font>)
                return fountVariant(props.*member);
            else if constexpr (std::is_same_v<T, float>)
                return Variant(props.*member);
            else
                return platform::core::PropertyValue<T>::toVariant(props.*member);
        },
        field);
}

// Converts first, so a value that does not convert stores nothing.
void fromVariant(P& props, const Field& field, const Variant& value)
{
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(props.*member)>;
            if constexpr (std::is_same_v<T, platform::ole::Font>)
                props.*member = fountOf(value);
            else if constexpr (std::is_same_v<T, float>)
                props.*member = singleOf(value);
            else
                props.*member = platform::core::PropertyValue<T>::fromVariant(value);
        },
        field);
}

} // namespace

// The rows live as long as the program, which lets properties() keep references to them in its
// accessors.
std::span<const Row> rows()
{
    return kLabelRows;
}

} // namespace gdxLabelProperties

using LabelRow = gdxLabelProperties::Row;
using LabelSetter = gdxLabelProperties::Setter;

// The label starts without a font, and no caption is drawn until UserControl_InitProperties or
// UserControl_ReadProperties supplies one.
gdxLabel::gdxLabel(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    AutoRedraw(true);
    setPixelGeometry(0, 0, 120, 24);
}

void gdxLabel::overflow()
{
    platform::core::raise(platform::core::vbErrOverflow);
}

const platform::forms::PropertyTable& gdxLabel::properties() const
{
    // Built by the first call and shared by all labels afterwards. The accessors therefore work on
    // the control they are handed and must not capture this, since the table outlives the label
    // that built it.
    static const platform::forms::PropertyTable table = [this] {
        std::vector<platform::forms::PropertyRow> named;
        for (const LabelRow& row : gdxLabelProperties::rows())
            named.push_back({ row.name,
                [&row](const platform::forms::Control& c) {
                    return static_cast<const gdxLabel&>(c).getByRow(row);
                },
                [&row](platform::forms::Control& c, const Variant& v) {
                    static_cast<gdxLabel&>(c).letByRow(row, v);
                },
                {}, false });
        return platform::forms::PropertyTable(SurfaceControl::properties(), std::move(named));
    }();
    return table;
}

Variant gdxLabel::getByRow(const LabelRow& row) const
{
    // The stored Version is passed over here; only the bag code reads it.
    if (row.setter == LabelSetter::Version)
        return Variant(Version());
    return gdxLabelProperties::toVariant(props_, row.field);
}

void gdxLabel::letByRow(const LabelRow& row, const Variant& value)
{
    // Fount does its own null check, announcement and drawing, so afterLet must not follow.
    if (row.setter == LabelSetter::Fount) {
        Fount(gdxLabelProperties::fountOf(value));
        return;
    }
    // This call never returns, so a Version value cannot reach the store below.
    if (row.setter == LabelSetter::Version)
        Version(platform::core::CStr(value));
    gdxLabelProps next = props_;
    gdxLabelProperties::fromVariant(next, row.field, value);
    props_ = std::move(next);
    afterLet(row);
}

void gdxLabel::afterLet(const LabelRow& row)
{
    // Runs before the announcement and the drawing, so listeners and the picture both see the
    // corrected type: setting 1 with a bitmap font announces LabelType with the value 0. Without a
    // font there is nothing to test and the type stays.
    if (row.setter == LabelSetter::LabelType && (props_.LabelType == 1 || props_.LabelType == 2)
        && props_.Fount && !IsFountTrueType(props_.Fount->Name()))
        props_.LabelType = 0;
    PropertyChanged(row.name);
    if (row.setter != LabelSetter::StoreOnly)
        RenderLabel();
}

void gdxLabel::Fount(platform::ole::Font font)
{
    if (!font)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    // Stored before the test below, because the nested Let redraws at once and has to find the new
    // font. That Let sets type 0, which afterLet does not test again, so a turned label is
    // announced and drawn twice here, first for LabelType and then for Fount.
    props_.Fount = std::move(font);
    if (props_.LabelType != 0 && !IsFountTrueType(props_.Fount->Name()))
        Let(&gdxLabelProps::LabelType, 0);
    PropertyChanged("Fount");
    RenderLabel();
}

std::string gdxLabel::Version() const
{
    // Major 1, minor 2 and revision 345 give "1.2 build 345".
    const platform::forms::AppObject& app = platform::forms::App();
    return std::to_string(app.Major()) + "." + std::to_string(app.Minor()) + " build "
        + std::to_string(app.Revision());
}

void gdxLabel::Version(const std::string&)
{
    platform::core::raise(382, {}, "Set not supported at run time");
}

int32_t gdxLabel::TranslateColour(int32_t lColour) const
{
    return static_cast<int32_t>(ControlPainting::rgbOf(static_cast<uint32_t>(lColour)));
}

bool gdxLabel::IsFountTrueType(const std::string& sFontName)
{
    // GDI substitutes another face when the named one is not installed, and the metrics then
    // describe the substitute. The font is declared before its selection so that it is deselected
    // before it is deleted.
    const UniqueGdiObject font(CreateFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, sFontName));
    const ScopedSelect selected(hDC(), font.get());
    TEXTMETRIC tm {};
    GetTextMetrics(hDC(), &tm);
    return (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

// Reading and writing must both take their defaults from here, since those of Caption and Fount
// depend on the instance and its host and cannot stand in the table.
Variant gdxLabel::bagDefaultOf(const LabelRow& row) const
{
    if (row.setter == LabelSetter::Fount)
        return gdxLabelProperties::fountVariant(Ambient().Font);
    if (std::string_view(row.name) == "Caption")
        return Variant(Ambient().DisplayName);
    return row.bagDefault;
}

void gdxLabel::UserControl_InitProperties()
{
    props_ = gdxLabelProps {};
    props_.Caption = Ambient().DisplayName;
    props_.Fount = Ambient().Font;
}

// Stores each value as it stands, without drawing and without the TrueType
// test; a value that does not convert keeps the creation value.
void gdxLabel::UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag)
{
    // Gives every property a valid starting value, which stays wherever a row below fails.
    UserControl_InitProperties();
    for (const LabelRow& row : gdxLabelProperties::rows()) {
        // Each row has its own try, so one unusable value does not stop the rows after it.
        try {
            gdxLabelProps next = props_;
            gdxLabelProperties::fromVariant(
                next, row.field, PropBag.ReadProperty(row.name, bagDefaultOf(row)));
            // A bag value of Nothing for the font is dropped here and the host's font stays.
            if (next.Fount)
                props_ = std::move(next);
        } catch (const platform::core::VbError&) {
        }
    }
}

void gdxLabel::UserControl_WriteProperties(platform::forms::PropertyBag& PropBag)
{
    // Reads props_ directly rather than through getByRow, so Version goes back as the text that
    // was loaded and not as the running program's version.
    for (const LabelRow& row : gdxLabelProperties::rows())
        PropBag.WriteProperty(row.name, gdxLabelProperties::toVariant(props_, row.field), bagDefaultOf(row));
}

void gdxLabel::UserControl_Resize()
{
    RenderLabel();
}

void gdxLabel::UserControl_Show()
{
    RenderLabel();
}

void gdxLabel::UserControl_Click()
{
    raiseClick();
}

void gdxLabel::UserControl_DblClick()
{
    // The host need not handle an event, so each one is tested before it is called.
    if (DblClick)
        DblClick();
}

void gdxLabel::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    if (MouseDown)
        MouseDown(Button, Shift, X, Y);
}

void gdxLabel::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    if (MouseMove)
        MouseMove(Button, Shift, X, Y);
}

void gdxLabel::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    if (MouseUp)
        MouseUp(Button, Shift, X, Y);
}
