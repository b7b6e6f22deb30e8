#include "app/controls/common/rxbutton.h"

#include "app/controls/common/ControlPainting.h"
#include "platform/core/Convert.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

using platform::core::CLng;
using platform::core::CStr;
using platform::core::Variant;
using namespace platform::gdi;

namespace {
constexpr uint32_t kDefaultBack = 0x404040;
constexpr uint32_t kDefaultFore = 0xFFFFFF;
constexpr uint32_t kDefaultHover = 0xFFFF80;
} // namespace

rxbutton::rxbutton(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    ScaleMode(platform::forms::vbPixels);
    BackColor(kDefaultBack);
    ForeColor(kDefaultFore);
    setPixelGeometry(0, 0, 75, 25);
    defineProperty(
        "Caption", [this] { return Variant(Caption()); }, [this](const Variant& v) { Caption(CStr(v)); });
    defineProperty(
        "ForeColorHover", [this] { return Variant(static_cast<int32_t>(ForeColorHover())); },
        [this](const Variant& v) { ForeColorHover(static_cast<uint32_t>(CLng(v))); });
}

void rxbutton::Caption(std::string value)
{
    caption_ = std::move(value);
    PropertyChanged("Caption");
}

void rxbutton::ForeColorHover(uint32_t value)
{
    foreColorHover_ = value;
    PropertyChanged("ForeColorHover");
}

void rxbutton::ButtonPicture(platform::ole::Picture picture)
{
    picture_ = std::move(picture);
    PropertyChanged("Picture");
}

void rxbutton::UserControl_InitProperties()
{
    caption_ = Ambient().DisplayName;
}

void rxbutton::UserControl_ReadProperties(const platform::forms::PropertyBag& bag)
{
    caption_ = CStr(bag.ReadProperty("Caption", Ambient().DisplayName));
    BackColor(static_cast<uint32_t>(CLng(bag.ReadProperty("BackColor", int32_t(kDefaultBack)))));
    ForeColor(static_cast<uint32_t>(CLng(bag.ReadProperty("ForeColor", int32_t(kDefaultFore)))));
    foreColorHover_ = static_cast<uint32_t>(CLng(bag.ReadProperty("ForeColorHover", int32_t(kDefaultHover))));
}

void rxbutton::UserControl_WriteProperties(platform::forms::PropertyBag& bag)
{
    bag.WriteProperty("Caption", caption_, Ambient().DisplayName);
    bag.WriteProperty("BackColor", static_cast<int32_t>(BackColor()), int32_t(kDefaultBack));
    bag.WriteProperty("ForeColor", static_cast<int32_t>(ForeColor()), int32_t(kDefaultFore));
    bag.WriteProperty("ForeColorHover", static_cast<int32_t>(foreColorHover_), int32_t(kDefaultHover));
}

void rxbutton::UserControl_Paint()
{
    PictureBoxSurface::Cls();
    const HDC dc = hDC();
    const RECT all { 0, 0, clientWidthPixels(), clientHeightPixels() };
    const uint32_t text = !Enabled() ? 0x808080 : hovered_ ? foreColorHover_ : ForeColor();
    ControlPainting::frame(dc, all, text);
    RECT captionArea = all;
    if (platform::ole::hasPicture(picture_)) {
        const int size = std::min(picture_->pixelHeight(), all.bottom - 4);
        // Pictures with alpha (icons) are blended onto the button.
        const UniqueDC source(CreateCompatibleDC(0));
        const ScopedSelect selected(source.get(), picture_->Handle());
        AlphaBlend(dc, 4, (all.bottom - size) / 2, size, size, source.get(), 0, 0, picture_->pixelWidth(),
            picture_->pixelHeight(), BLENDFUNCTION { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA });
        captionArea.left += size + 8;
    }
    ControlPainting::drawCaption(
        dc, caption_, *Font(), text, captionArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void rxbutton::UserControl_Click()
{
    if (Enabled())
        raiseClick();
}

void rxbutton::UserControl_Hover(bool Inside)
{
    hovered_ = Inside;
    Refresh();
}
