#include "platform/forms/SurfaceControl.h"

#include "platform/core/Convert.h"
#include "platform/forms/SurfaceWidget.h"
#include "platform/forms/Units.h"

#include <QWidget>

namespace platform::forms {

SurfaceControl::SurfaceControl(const ControlPlace& place, bool windowed)
    : Control(place)
    , PictureBoxSurface(0, 0)
{
    attach(new SurfaceWidget(*this, place.container->childArea()), windowed);
    defineProperty(
        "BackColor", [this] { return core::Variant(static_cast<int32_t>(BackColor())); },
        [this](const core::Variant& v) { BackColor(static_cast<uint32_t>(core::CLng(v))); });
    defineProperty(
        "ForeColor", [this] { return core::Variant(static_cast<int32_t>(ForeColor())); },
        [this](const core::Variant& v) { ForeColor(static_cast<uint32_t>(core::CLng(v))); });
    defineProperty(
        "AutoRedraw", [this] { return core::Variant(AutoRedraw()); },
        [this](const core::Variant& v) { AutoRedraw(core::CBool(v)); });
    defineProperty(
        "AutoSize", [this] { return core::Variant(AutoSize()); },
        [this](const core::Variant& v) { AutoSize(core::CBool(v)); });
    defineProperty(
        "BorderStyle", [this] { return core::Variant(BorderStyle()); },
        [this](const core::Variant& v) { BorderStyle(core::CInt(v)); });
    defineProperty(
        "Appearance", [this] { return core::Variant(Appearance()); },
        [this](const core::Variant& v) { Appearance(core::CInt(v)); });
    defineProperty(
        "ScaleMode", [this] { return core::Variant(ScaleMode()); },
        [this](const core::Variant& v) { ScaleMode(core::CInt(v)); });
    defineProperty(
        "FillColor", [this] { return core::Variant(static_cast<int32_t>(FillColor())); },
        [this](const core::Variant& v) { FillColor(static_cast<uint32_t>(core::CLng(v))); });
    defineProperty(
        "FillStyle", [this] { return core::Variant(FillStyle()); },
        [this](const core::Variant& v) { FillStyle(core::CInt(v)); });
}

void SurfaceControl::geometryChanged()
{
    if (!following_) {
        PictureBoxSurface::Width(pixelsToTwips(pixelWidth()));
        PictureBoxSurface::Height(pixelsToTwips(pixelHeight()));
    }
    if (QWidget* w = widget())
        w->update();
    if (Resize)
        Resize();
}

void SurfaceControl::followSurface()
{
    const int32_t w = twipsToPixels(PictureBoxSurface::Width());
    const int32_t h = twipsToPixels(PictureBoxSurface::Height());
    if (w == pixelWidth() && h == pixelHeight())
        return;
    following_ = true;
    setPixelGeometry(pixelLeft(), pixelTop(), w, h);
    following_ = false;
}

void SurfaceControl::Picture(ole::Picture picture)
{
    PictureBoxSurface::Picture(std::move(picture));
    Refresh();
}

void SurfaceControl::AutoSize(bool value)
{
    PictureBoxSurface::AutoSize(value);
    Refresh();
}

void SurfaceControl::BorderStyle(int16_t style)
{
    PictureBoxSurface::BorderStyle(style);
    Refresh();
}

void SurfaceControl::Cls()
{
    PictureBoxSurface::Cls();
    Refresh();
}

void SurfaceControl::BackColor(uint32_t color)
{
    PictureBoxSurface::BackColor(color);
    Refresh();
}

void SurfaceControl::Refresh()
{
    followSurface();
    if (QWidget* w = widget())
        w->update();
}

void SurfaceControl::paintRequested()
{
    if (!AutoRedraw() && Paint)
        Paint();
}

void SurfaceControl::retire()
{
    Paint = nullptr;
    Resize = nullptr;
    Control::retire();
}

} // namespace platform::forms
