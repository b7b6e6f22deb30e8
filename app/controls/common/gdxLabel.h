#pragma once

#include "platform/core/Variant.h"
#include "platform/forms/UserControl.h"

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// The stored values of the gradient label, in interface order. Colours are
// OLE colours.
struct gdxLabelProps {
    // 0 solid Colour1, 1 linear Colour1 to Colour2 along GradientAngle,
    // 2 four corners (Colour1 top-left, 2 top-right, 3 bottom-right, 4
    // bottom-left); other values no background.
    int32_t GradientType = 1;
    std::string Caption;
    platform::ole::Font Fount;
    uint32_t CaptionColour = 0xFFFFFF;
    uint32_t Colour1 = 0;
    uint32_t Colour2 = 0xFF0000;
    uint32_t Colour3 = 0xFFFF;
    uint32_t Colour4 = 0xFF;
    // 0 horizontal, 1 reading upwards, 2 reading downwards; others no caption.
    int32_t LabelType = 0;
    // 0 start, 1 centre, 2 end of the reading direction.
    int32_t CaptionAlignment = 0;
    // 0 none, 1 flat, 2 raised, 3 raised double, 4 sunken, 5 sunken double,
    // 6 etched, 7 bump.
    int32_t BorderStyle = 0;
    uint32_t HighlightColour = 0x80000014;
    uint32_t HighlightDKColour = 0x80000016;
    uint32_t ShadowColour = 0x80000010;
    uint32_t ShadowDKColour = 0x80000015;
    uint32_t FlatBorderColour = 0;
    uint32_t TextShadowColour = 0;
    bool TextShadow = false;
    int16_t TextShadowYOffset = 2; // pixels
    int16_t TextShadowXOffset = 2; // pixels
    bool WordWrap = false;
    int16_t Offset = 6; // pixels of caption margin
    bool NonTTError = true;
    // Kept for the bag only: the get gives the program's version.
    std::string Version;
    float GradientAngle = 0; // degrees
};

namespace gdxLabelProperties {

enum class Setter {
    Redraw,
    // Stored and announced only.
    StoreOnly,
    // A turned caption needs a TrueType font.
    LabelType,
    Fount,
    // Refused at run time.
    Version,
};

using P = gdxLabelProps;
using Field = std::variant<int32_t P::*, uint32_t P::*, int16_t P::*, bool P::*, float P::*, std::string P::*,
    platform::ole::Font P::*>;

struct Row {
    const char* name; // also the bag key and the name announced
    Field field;
    Setter setter;
    // Empty for Caption and Fount, whose defaults are the instance's name
    // and the host's font.
    platform::core::Variant bagDefault;
};

// The 25 properties in interface order.
std::span<const Row> rows();
template <class T> const Row& byField(T P::*field)
{
    for (const Row& row : rows())
        if (const auto* f = std::get_if<T P::*>(&row.field); f && *f == field)
            return row;
    return rows().front();
}

} // namespace gdxLabelProperties

// The heading label: a background of one colour, a linear gradient at any
// angle or a four-corner gradient, a caption horizontal or turned by 90
// (reading up) or 270 degrees (reading down) with alignment, margin, word
// wrap and drop shadow, and a flat or 3-D border. Every redrawing setter
// repaints the whole label into the persistent image at once. Raises the
// surface's mouse events (Control's MouseDown, MouseMove, MouseUp, Click,
// DblClick), in pixels once it has drawn.
class gdxLabel : public platform::forms::UserControl {
public:
    explicit gdxLabel(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "gdxLabel"; }
    std::string accessibleCaption() const override { return props_.Caption; }
    const platform::forms::PropertyTable& properties() const override;

    const gdxLabelProps& Props() const { return props_; }
    // Stores, announces and does what the property's setter says. A value
    // outside an Integer field's range raises an overflow and stores nothing.
    template <class T, class V> void Let(T gdxLabelProps::*field, V&& value)
    {
        if constexpr (std::is_same_v<T, int16_t> && std::is_integral_v<std::remove_cvref_t<V>>)
            if (!std::in_range<int16_t>(value))
                overflow();
        if constexpr (std::is_same_v<T, platform::ole::Font>) {
            Fount(std::forward<V>(value));
        } else {
            const auto& row = gdxLabelProperties::byField(field);
            if (row.setter == gdxLabelProperties::Setter::Version)
                Version(std::string());
            props_.*field = T(std::forward<V>(value));
            afterLet(row);
        }
    }
    // A font that is not TrueType turns a turned caption horizontal. Nothing
    // raises 91 and keeps the font.
    void Fount(platform::ole::Font font);
    // "major.minor build revision" of the program.
    std::string Version() const;
    // Always raises 382 (not at run time); the stored value stays.
    [[noreturn]] void Version(const std::string& value);

    // The border of BorderStyle, then a refresh; style 0 does nothing.
    void DrawEdges();
    // The RGB value of an OLE colour; 0 when it does not translate.
    int32_t TranslateColour(int32_t lColour) const;
    // Whether the face is a TrueType font, from the metrics of a font made of
    // the face name alone on the surface's device context.
    virtual bool IsFountTrueType(const std::string& sFontName);
    // The strings from index 1 side by side, a line height apart, from the
    // drawing position, as columns of a turned font.
    void TextDraw_VWrap(const std::vector<std::string>& sArray, int16_t iOffset);

    // The lines of a turned, wrapped caption: breaks at CR LF, CR, and where
    // the text grows longer than available pixels, at the last space before
    // or inside a word. Measured by the surface's selected font.
    std::vector<std::string> turnedLines(const std::string& caption, int32_t available);

protected:
    platform::forms::AccessibleRole ownAccessibleRole() const override
    {
        return platform::forms::AccessibleRole::Heading;
    }
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Show() override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;

private:
    [[noreturn]] static void overflow();
    void afterLet(const gdxLabelProperties::Row& row);
    platform::core::Variant getByRow(const gdxLabelProperties::Row& row) const;
    void letByRow(const gdxLabelProperties::Row& row, const platform::core::Variant& value);
    platform::core::Variant bagDefaultOf(const gdxLabelProperties::Row& row) const;

    void RenderLabel();
    void DrawBackground(int32_t W, int32_t H);
    void DrawLabelCaption(int32_t angle);
    void drawUnwrapped(int32_t W, int32_t H, double x, double y);
    void drawWrappedHorizontal(int32_t W, platform::gdi::RECT rect, double y);
    void drawWrappedTurned(int32_t W, int32_t H, int32_t lh, double y);
    // The text at the pixel nearest (x, y): the shadow first when set.
    void outputWithShadow(double x, double y, const std::string& text);

    gdxLabelProps props_;
};
