/*
 * Paints rectangle and text objects with GDI+. Each painter opens a PaintSession, has it turn the
 * drawing about the object's centre, and then draws in coordinates relative to the point that turn
 * returned. The shadow goes down first so that the object covers it. Both painters send their
 * colours through GetRGB_VB2GDIP, which also limits the alpha, so a shadow alpha that works out
 * below zero simply becomes invisible.
 */
#include "app/canvas/PaintSession.h"
#include "app/canvas/Painters.h"

#include <algorithm>

namespace gp = platform::gdiplus;

int32_t MakeARGB(uint8_t Alpha, uint8_t Red, uint8_t Green, uint8_t Blue)
{
    // The shifts are done unsigned because an alpha of 128 or more reaches the sign bit; the
    // result is then a negative int32_t with the same bits.
    return static_cast<int32_t>(
        (uint32_t(Alpha) << 24) | (uint32_t(Red) << 16) | (uint32_t(Green) << 8) | uint32_t(Blue));
}

int32_t GetRGB_VB2GDIP(int32_t lcolor, int32_t Alpha)
{
    const auto colour = static_cast<uint32_t>(lcolor);
    // lcolor keeps red in its low byte and blue in the third, the reverse of ARGB: 0x0000FF at
    // alpha 255 gives 0xFFFF0000. The clamp comes before the narrowing, since -42 cast straight to
    // uint8_t would wrap to 214.
    return MakeARGB(static_cast<uint8_t>(std::clamp(Alpha, 0, 255)), colour & 0xFF, (colour >> 8) & 0xFF,
        (colour >> 16) & 0xFF);
}

void PaintRectangleObject(PainterCanvas& canvas, float x, float y, float w, float h, float Angle,
    int32_t FillStyle, int32_t FillColor, int32_t FillColor2, int32_t BorderColor, float GradientAngle,
    int32_t TransparenzLevel, bool MMove, int32_t BorderWidth, bool DashOverride, bool AddShadow,
    int32_t ShadowColor, int32_t Style, int32_t ShadowX, int32_t ShadowY)
{
    int32_t intens = roundEven(TransparenzLevel / 10.0 + 127);
    canvas.LastPainterShadowBias = 6;
    PaintSession session(canvas, MMove);
    gp::GpGraphics* g = session.graphics();
    const auto [cx, cy] = session.turnAboutCentre(Angle, x, y, w, h);
    const gp::RectF shape { x - cx, y - cy, w, h };
    const int32_t dash = DashOverride ? gp::DashStyleDash : Style;
    const float widthHere = float(BorderWidth);

    if (AddShadow)
        for (int i = 0; i <= 1; ++i) {
            // Each pass is 5 fainter. A TransparenzLevel of 250 starts intens at 152, so the two
            // alphas are 250 - 157 = 93 and 88; a level of 100 gives 100 - 142, which is clamped
            // to 0.
            intens += 5;
            const int32_t shadow = GetRGB_VB2GDIP(ShadowColor, TransparenzLevel - intens);
            if (FillStyle == 0) {
                const auto brush = makeGradient(shape, shadow, shadow, 0, true);
                // This tests Style and not dash, so the widening by the border's width holds even
                // when DashOverride is set.
                const float grow = Style == gp::DashStyleCustom ? widthHere : 0;
                gp::GdipFillRectangle(g, brush.get(), shape.X + float(ShadowX - i),
                    shape.Y + float(ShadowY - i), w + grow, h + grow);
            } else if (FillStyle == 1) {
                const auto pen = makePen(shadow, widthHere, dash);
                gp::GdipDrawRectangle(
                    g, pen.get(), shape.X + float(ShadowX + i), shape.Y + float(ShadowY + i), w, h);
            }
        }

    if (FillStyle == 0) {
        const auto brush = makeGradient(shape, GetRGB_VB2GDIP(FillColor, TransparenzLevel),
            GetRGB_VB2GDIP(FillColor2, TransparenzLevel), GradientAngle, true);
        gp::GdipFillRectangle(g, brush.get(), shape.X, shape.Y, w, h);
    }
    const auto pen = makePen(GetRGB_VB2GDIP(BorderColor, TransparenzLevel), widthHere, dash);
    gp::GdipDrawRectangle(g, pen.get(), shape.X, shape.Y, w, h);
}

void PaintTextObject(PainterCanvas& canvas, const std::string& Text, float x, float y, float w, float h,
    const std::string& FontName, double FontSize, float Angle, bool FontBold, bool FontItalic, bool MMove,
    int32_t FillColor, int32_t FillColor2, int32_t TransparenzLevel, int32_t GradientAngle, bool AddShadow,
    int32_t ShadowColor, int32_t ShadowX, int32_t ShadowY)
{
    // Divided by 20, and used for one shadow pass without the rectangle's steps: a level of 240
    // gives intens 139 and a shadow alpha of 101.
    const int32_t intens = roundEven(TransparenzLevel / 20.0 + 127);
    canvas.LastPainterShadowBias = 6;
    const int32_t style = (FontBold ? gp::FontStyleBold : 0) | (FontItalic ? gp::FontStyleItalic : 0);
    PaintSession session(canvas, MMove);
    gp::GpGraphics* g = session.graphics();
    const auto [cx, cy] = session.turnAboutCentre(Angle, x, y, w, h);
    // The box is 50 pixels taller than the object: text runs on below it.
    const gp::RectF layout { x - cx, y - cy, w, h + 50 };

    gp::GpFontFamily* madeFamily = nullptr;
    gp::GdipCreateFontFamilyFromName(FontName, nullptr, &madeFamily);
    const gp::FontFamilyPtr family(madeFamily);
    gp::GpFont* madeFont = nullptr;
    gp::GdipCreateFont(madeFamily, float(FontSize), style, gp::UnitPoint, &madeFont);
    const gp::FontPtr font(madeFont);
    gp::GpStringFormat* madeFormat = nullptr;
    gp::GdipCreateStringFormat(0, 0, &madeFormat);
    const gp::StringFormatPtr format(madeFormat);
    gp::GdipSetStringFormatAlign(madeFormat, gp::StringAlignmentCenter);

    if (AddShadow) {
        const int32_t shadow = GetRGB_VB2GDIP(ShadowColor, TransparenzLevel - intens);
        const auto brush = makeGradient(layout, shadow, shadow, float(GradientAngle), false);
        const gp::RectF moved { layout.X + float(ShadowX), layout.Y + float(ShadowY), layout.Width,
            layout.Height };
        gp::GdipDrawString(g, Text, madeFont, &moved, madeFormat, brush.get());
    }
    const auto brush = makeGradient(layout, GetRGB_VB2GDIP(FillColor, TransparenzLevel),
        GetRGB_VB2GDIP(FillColor2, TransparenzLevel), float(GradientAngle), false);
    gp::GdipDrawString(g, Text, madeFont, &layout, madeFormat, brush.get());
}
