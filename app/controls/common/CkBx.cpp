#include "app/controls/common/CkBx.h"

#include "app/controls/common/ControlPainting.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

using platform::core::CInt;
using platform::core::CLng;
using platform::core::CStr;
using platform::core::Variant;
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
    defineProperty(
        "Value", [this] { return Variant(Value()); }, [this](const Variant& v) { Value(CInt(v)); });
    defineProperty(
        "Caption", [this] { return Variant(Caption()); }, [this](const Variant& v) { Caption(CStr(v)); });
    defineProperty(
        "CheckColor", [this] { return Variant(CheckColor()); },
        [this](const Variant& v) { CheckColor(CInt(v)); });
}

void CkBx::Value(int16_t value)
{
    if (value != 0 && value != 1)
        platform::core::raise(380);
    value_ = value;
    PropertyChanged("Value");
}

void CkBx::Caption(std::string value)
{
    caption_ = std::move(value);
    PropertyChanged("Caption");
}

void CkBx::CheckColor(int16_t value)
{
    checkColor_ = value;
    PropertyChanged("CheckColor");
}

void CkBx::UserControl_InitProperties()
{
    caption_ = Ambient().DisplayName;
}

void CkBx::UserControl_ReadProperties(const platform::forms::PropertyBag& bag)
{
    value_ = CInt(bag.ReadProperty("Value", int16_t(0)));
    caption_ = CStr(bag.ReadProperty("Caption", Ambient().DisplayName));
    checkColor_ = CInt(bag.ReadProperty("CheckColor", int16_t(0)));
    ForeColor(static_cast<uint32_t>(CLng(bag.ReadProperty("ForeColor", int32_t(0)))));
}

void CkBx::UserControl_WriteProperties(platform::forms::PropertyBag& bag)
{
    bag.WriteProperty("Value", value_, int16_t(0));
    bag.WriteProperty("Caption", caption_, Ambient().DisplayName);
    bag.WriteProperty("CheckColor", checkColor_, int16_t(0));
    bag.WriteProperty("ForeColor", static_cast<int32_t>(ForeColor()), int32_t(0));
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
