/*
 * Runs the button's repaint in a fixed order: surface and size first, then state, fills, content,
 * outline and marks, and last the mask picture and refresh. Steps hand results on through shared
 * objects: fillStyle writes the border colours into props_, run puts the one for the current face
 * into the surface's ForeColor, and outline passes that on as the pen colour and stores the colour
 * it gets back. Sizes are read from the surface when needed, so steps that change the geometry
 * must come before those that draw.
 */
#include "app/controls/button/ButtonPainter.h"

#include "app/controls/button/ButtonOutlines.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBoxSurface.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/SystemCursors.h"

#include <exception>

using namespace platform::gdi;

namespace {

// A failing drawing step is skipped and the rest of the paint runs.
template <class Step> void skipOnFailure(Step&& step)
{
    // Exceptions derived from std::exception stop here; any other type would leave run and end the
    // paint. Whatever the step did before it threw stays in place.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Integer division: at 15 twips per pixel, 375 twips would give 25 pixels.
constexpr int kMinimumPixels = 375 / platform::forms::PictureBoxSurface::kTwipsPerPixel;

} // namespace

ButtonPainter::Rgb ButtonPainter::SplitColor(uint32_t oleColor)
{
    platform::ole::COLORREF rgb = oleColor;
    // On failure the input is put back, so the split does not depend on what the call left in rgb.
    if (platform::ole::OleTranslateColor(oleColor, &rgb) != platform::ole::S_OK)
        rgb = oleColor;
    // Red is the lowest byte: 0xB17F3C splits into 60, 127 and 177.
    return { static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
        static_cast<int>(rgb >> 16 & 0xFF) };
}

ButtonPainter::ButtonPainter(Button& button)
    : button_(button)
    , props_(button.props_)
    , state_(button.state_)
{
}

double ButtonPainter::W() const
{
    return button_.ScaleWidth();
}

double ButtonPainter::H() const
{
    return button_.ScaleHeight();
}

void ButtonPainter::run()
{
    skipOnFailure([&] { setUpSurface(); });
    skipOnFailure([&] { keepMinimumSize(); });
    skipOnFailure([&] { makeSquare(); });
    skipOnFailure([&] { showHandCursor(); });
    // Must come before face_ is chosen, so that a toggle with Value set is painted pressed.
    if (props_.ButtonType == TypeToggle)
        state_.IsPressed = props_.Value;
    // Pressed wins over hover, and an unset IsHover counts as no hover.
    face_ = state_.IsPressed             ? FaceState::Pressed
        : state_.IsHover.value_or(false) ? FaceState::Hover
                                         : FaceState::Normal;
    enabled_ = button_.Enabled();
    skipOnFailure([&] { fillBackground(); });
    skipOnFailure([&] { fillStyle(); });
    skipOnFailure([&] { picture(); });
    skipOnFailure([&] { caption(); });
    // Follows fillBackground because a solid fill has by then set the surface's BackColor to the
    // colour of the current face.
    skipOnFailure([&] { button_.MaskColor(button_.SurfaceControl::BackColor()); });
    // Must follow fillStyle, which may rewrite the border colours, and precede outline, which
    // reads ForeColor as its entry pen colour.
    button_.SurfaceControl::ForeColor(pressed() ? props_.BorderColorPressed
            : hover()                           ? props_.BorderColorHover
                                                : props_.BorderColor);
    skipOnFailure([&] { outline(); });
    skipOnFailure([&] { focusMarks(); });
    skipOnFailure([&] { dropDown(); });
    skipOnFailure([&] { targetIcons(); });
    skipOnFailure([&] { keyboardFocusMark(); });
    // Last, so that the mask picture is taken from an image that holds the finished drawing.
    skipOnFailure([&] {
        button_.MaskPicture(button_.Image());
        button_.UserControl::Refresh();
    });
}

void ButtonPainter::setUpSurface()
{
    // AutoRedraw goes on first so that clearing and drawing reach the persistent image that run
    // reads at the end. Pixel scale must be set before W() and H() serve as pixel coordinates.
    button_.AutoRedraw(true);
    button_.ScaleMode(platform::forms::vbPixels);
    button_.Cls();
}

void ButtonPainter::keepMinimumSize()
{
    if (button_.pixelWidth() < kMinimumPixels)
        button_.setPixelGeometry(
            button_.pixelLeft(), button_.pixelTop(), kMinimumPixels, button_.pixelHeight());
    // The width is read again here, so a width just raised above is kept.
    if (button_.pixelHeight() < kMinimumPixels)
        button_.setPixelGeometry(
            button_.pixelLeft(), button_.pixelTop(), button_.pixelWidth(), kMinimumPixels);
}

void ButtonPainter::makeSquare()
{
    if (props_.ButtonShape == ShapeRectangle || props_.ButtonShape == ShapeRoundRect)
        return;
    // The shorter side grows to the longer, so 40 by 30 becomes 40 by 40. Nothing shrinks, which
    // keeps the minimum size set before.
    const int w = button_.pixelWidth(), h = button_.pixelHeight();
    if (w > h)
        button_.setPixelGeometry(button_.pixelLeft(), button_.pixelTop(), w, w);
    else if (w < h)
        button_.setPixelGeometry(button_.pixelLeft(), button_.pixelTop(), h, h);
}

void ButtonPainter::showHandCursor()
{
    if (!props_.HandPointer)
        return;
    const bool isPressed = state_.IsPressed;
    // Pressing cancels the hover reason for the hand, but a focused button still gets it.
    const bool isHover = !isPressed && state_.IsHover.value_or(false);
    if (isHover || state_.HasFocus)
        platform::ui::SetCursor(platform::ui::LoadCursor(0, platform::ui::IDC_HAND));
}

void ButtonPainter::gradient(
    double ax, double ay, uint32_t first, double bx, double by, uint32_t second, bool vertical)
{
    const Rgb a = SplitColor(first), b = SplitColor(second);
    // Colour channels are 16 bits wide here, so an 8-bit value is scaled by 256: 255 becomes
    // 65280.
    auto vertex = [](double x, double y, Rgb c) {
        return TRIVERTEX { px(x), px(y), static_cast<COLOR16>(c.r * 256), static_cast<COLOR16>(c.g * 256),
            static_cast<COLOR16>(c.b * 256), 0 };
    };
    // The vertices are any two opposite corners. Only the axis of the gradient decides where a
    // colour lies: vertically from (0, h) to (w, 0), the first colour is at the bottom.
    TRIVERTEX vertices[2] = { vertex(ax, ay, a), vertex(bx, by, b) };
    GRADIENT_RECT rect { 0, 1 };
    GradientFill(
        button_.hDC(), vertices, 2, &rect, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void ButtonPainter::fillBackground()
{
    const uint32_t first = props_.BackColor;
    // The normal face shares the pressed colour as its gradient end; only hover has its own.
    const uint32_t second = hover() ? props_.BackColorHover : props_.BackColorPressed;
    const double w = W(), h = H();
    const int fill = props_.ButtonStyleColors;
    // An unknown fill leaves the surface's BackStyle and BackColor as they were.
    if (fill < 0 || fill > 7)
        return;
    button_.BackStyle(fill == FillTransparent ? 0 : 1);
    switch (fill) {
    case FillSolid:
        button_.SurfaceControl::BackColor(pressed() ? props_.BackColorPressed
                : hover()                           ? props_.BackColorHover
                                                    : props_.BackColor);
        break;
    case FillGradientHorizontal:
        gradient(0, h, first, w, 0, second, false);
        break;
    case FillGradientVertical:
        gradient(0, h, first, w, 0, second, true);
        break;
    // Fills 4 to 7 draw two halves. Fill 4 runs from the top and bottom edges to the middle, and 5
    // the other way; 6 and 7 do the same between the sides. Both halves round the same middle, so
    // they meet: with h = 25, 12.5 becomes 12 in both.
    case 4:
        gradient(w, 0, first, 0, h / 2, second, true);
        gradient(0, h, first, w, h / 2, second, true);
        break;
    case 5:
        gradient(0, h / 2, first, w, 0, second, true);
        gradient(0, h / 2, first, w, h, second, true);
        break;
    case 6:
        gradient(0, 0, first, w / 2, h, second, false);
        gradient(w, h, first, w / 2, 0, second, false);
        break;
    case 7:
        gradient(w / 2, 0, first, 0, h, second, false);
        gradient(w / 2, h, first, w, 0, second, false);
        break;
    default:
        break;
    }
}

void ButtonPainter::fillStyle()
{
    // Runs before the transparent exit, so unfilled buttons get their border colours too, and
    // before styleFill, which may replace BorderColor for a disabled face.
    ButtonPresets::writeBorderColors(props_);
    if (props_.ButtonStyleColors == FillTransparent)
        return;
    const auto pair = ButtonPresets::styleFill(props_, face_, enabled_);
    if (!pair)
        return;
    const double w = W(), h = H();
    const bool pointsUpOrDown = props_.ButtonShape == ShapeTriangleUp
        || props_.ButtonShape == ShapeTriangleDown || props_.ButtonShape == ShapeArrowUp
        || props_.ButtonShape == ShapeArrowDown;
    const uint32_t first = pair->first, second = pair->second;
    switch (props_.ButtonStyle) {
    case 5:
    case 6:
        gradient(0, h, first, w, 0, second, true);
        break;
    case 7:
        // The second gradient overlaps the first and wins there: with w = 90 they span 0 to 60 and
        // 45 to 115. Its end colour lies 25 pixels past the edge, so the visible part stops short
        // of it.
        if (pointsUpOrDown) {
            gradient(w / 1.5, 0, first, 0, h, second, false);
            gradient(w / 2, h, first, w + 25, 0, second, false);
        } else {
            gradient(0, h / 1.5, first, w, 0, second, true);
            gradient(0, h / 2, first, w, h + 25, second, true);
        }
        break;
    case 8:
        // Both end colours lie outside the surface: with w = 60 the gradients span -10 to 60 and
        // 30 to 80, the second covering the right half.
        if (pointsUpOrDown) {
            gradient(w, 0, first, -w / 6, h, second, false);
            gradient(w / 2, h, first, w / 3 + w, 0, second, false);
        } else {
            gradient(0, h, first, w, -h / 6, second, true);
            gradient(0, h / 2, first, w, h / 3 + h, second, true);
        }
        break;
    default:
        break;
    }
}

void ButtonPainter::outline()
{
    ButtonOutlines::OutlineInput input;
    input.hDC = button_.hDC();
    input.hWnd = button_.hWnd();
    input.ScaleWidth = W();
    input.ScaleHeight = H();
    input.ButtonShape = props_.ButtonShape;
    input.ButtonStyle = props_.ButtonStyle;
    input.ButtonStyleColors = props_.ButtonStyleColors;
    input.IsPressed = state_.IsPressed;
    input.IsHover = state_.IsHover.value_or(false);
    input.FocusRect = props_.FocusRect;
    input.HasFocus = state_.HasFocus;
    input.Enabled = enabled_;
    // The returned colour goes back into ForeColor, where the focus marks drawn next can find it.
    input.PenColor = button_.SurfaceControl::ForeColor();
    button_.SurfaceControl::ForeColor(ButtonOutlines::DrawOutline(input, state_.Outline));
}
