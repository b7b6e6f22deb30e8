/*
 * Draws a caption button with an optional picture at its left and passes on clicks while it is
 * enabled. The setters store through changeProperty and then call Refresh, and the hover event
 * does the same with its flag. Painting derives everything afresh from those fields, so no drawing
 * state is kept between paints.
 */
#include "app/controls/common/rxbutton.h"

#include "app/controls/common/ControlPainting.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

using namespace platform::gdi;

namespace {
constexpr uint32_t kDefaultBack = 0x404040;
constexpr uint32_t kDefaultFore = 0xFFFFFF;
// The class starts foreColorHover_ at this same number, and the property table uses it as the
// saved default; change both together.
constexpr uint32_t kDefaultHover = 0xFFFF80;
} // namespace

rxbutton::rxbutton(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    ScaleMode(platform::forms::vbPixels);
    BackColor(kDefaultBack);
    ForeColor(kDefaultFore);
    setPixelGeometry(0, 0, 75, 25);
}

const platform::forms::PropertyTable& rxbutton::properties() const
{
    using P = platform::forms::PropertyRows<rxbutton>;
    // Built on the first call and then shared by all buttons, so the rows must not depend on one
    // instance.
    static const platform::forms::PropertyTable table(SurfaceControl::properties(),
        {
            P::value("Caption", &rxbutton::Caption, &rxbutton::Caption).savedWithDisplayName(),
            P::value("BackColor", &rxbutton::BackColor, &rxbutton::BackColor).saved(int32_t(kDefaultBack)),
            P::value("ForeColor", &rxbutton::ForeColor, &rxbutton::ForeColor).saved(int32_t(kDefaultFore)),
            P::value("ForeColorHover", &rxbutton::ForeColorHover, &rxbutton::ForeColorHover)
                .saved(int32_t(kDefaultHover)),
        });
    return table;
}

void rxbutton::Caption(std::string value)
{
    changeProperty(caption_, std::move(value), "Caption");
    Refresh();
}

void rxbutton::ForeColorHover(uint32_t value)
{
    changeProperty(foreColorHover_, value, "ForeColorHover");
    Refresh();
}

void rxbutton::ButtonPicture(platform::ole::Picture picture)
{
    changeProperty(picture_, std::move(picture), "Picture");
    Refresh();
}

void rxbutton::UserControl_Paint()
{
    PictureBoxSurface::Cls();
    const HDC dc = hDC();
    const RECT all { 0, 0, clientWidthPixels(), clientHeightPixels() };
    // Disabled wins over hover, and hover over the normal colour. The frame takes the same colour
    // as the caption.
    const uint32_t text = !Enabled() ? 0x808080 : hovered_ ? foreColorHover_ : ForeColor();
    ControlPainting::frame(dc, all, text);
    RECT captionArea = all;
    if (platform::ole::hasPicture(picture_)) {
        // The picture is drawn as a square, at most four pixels less than the button's height. A
        // 32 pixel picture on a 25 pixel button becomes 21 by 21, starts at row 2, and the caption
        // area begins at 29.
        const int size = std::min(picture_->pixelHeight(), all.bottom - 4);
        // Pictures with alpha (icons) are blended onto the button.
        const UniqueDC source(CreateCompatibleDC(0));
        // Declared after the memory DC, so the picture is deselected before that DC is deleted.
        const ScopedSelect selected(source.get(), picture_->Handle());
        AlphaBlend(dc, 4, (all.bottom - size) / 2, size, size, source.get(), 0, 0, picture_->pixelWidth(),
            picture_->pixelHeight(), BLENDFUNCTION { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA });
        // Four pixels of margin before the picture and four between it and the caption.
        captionArea.left += size + 8;
    }
    ControlPainting::drawCaption(
        dc, caption_, *Font(), text, captionArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void rxbutton::UserControl_Click()
{
    // A click on a disabled button ends here without an event.
    if (Enabled())
        raiseClick();
}

void rxbutton::UserControl_Hover(bool Inside)
{
    hovered_ = Inside;
    Refresh();
}
