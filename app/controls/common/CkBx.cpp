#include "app/controls/common/CkBx.h"

#include "app/controls/common/ControlPainting.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

using namespace platform::gdi;

namespace {
constexpr int kBox = 13;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
} // namespace

CkBx::CkBx(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    ScaleMode(platform::forms::vbPixels);
    BackColor(Ambient().BackColor);
    ForeColor(0);
    setPixelGeometry(0, 0, 97, 17);
}

const platform::forms::PropertyTable& CkBx::properties() const
{
    using P = platform::forms::PropertyRows<CkBx>;
    static const platform::forms::PropertyTable table(SurfaceControl::properties(),
        {
            P::value("Value", &CkBx::Value, &CkBx::Value).saved(int16_t(0)),
            P::value("Caption", &CkBx::Caption, &CkBx::Caption).savedWithDisplayName(),
            P::value("CheckColor", &CkBx::CheckColor, &CkBx::CheckColor).saved(int16_t(0)),
            P::value("ForeColor", &CkBx::ForeColor, &CkBx::ForeColor).saved(int32_t(0)),
        });
    return table;
}

void CkBx::Value(int16_t value)
{
    if (value != 0 && value != 1)
        platform::core::raise(380);
    changeProperty(value_, value, "Value");
    Refresh();
}

void CkBx::Caption(std::string value)
{
    changeProperty(caption_, std::move(value), "Caption");
    Refresh();
}

void CkBx::CheckColor(int16_t value)
{
    changeProperty(checkColor_, value, "CheckColor");
    Refresh();
}

void CkBx::UserControl_AmbientChanged(const std::string& PropertyName)
{
    if (PropertyName == "BackColor")
        BackColor(Ambient().BackColor);
}

void CkBx::UserControl_Paint()
{
    PictureBoxSurface::Cls();
    const HDC dc = hDC();
    const int h = clientHeightPixels();
    const RECT box { 0, (h - kBox) / 2, kBox, (h - kBox) / 2 + kBox };
    ControlPainting::frame(dc, box, ForeColor());
    if (value_ == 1) {
        const UniqueGdiObject pen(CreatePen(PS_SOLID, 2, checkColor_ == 2 ? kBlue : kRed));
        const ScopedSelect selected(dc, pen.get());
        MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
        LineTo(dc, box.left + 5, box.top + 9);
        LineTo(dc, box.left + 10, box.top + 3);
    }
    const RECT text { kBox + 5, 0, clientWidthPixels(), h };
    ControlPainting::drawCaption(dc, caption_, *Font(), Enabled() ? ForeColor() : 0x808080, text,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CkBx::UserControl_Click()
{
    if (!Enabled())
        return;
    Value(value_ == 1 ? 0 : 1);
    raiseClick();
}
