#include "platform/forms/UserControl.h"

#include "platform/forms/Form.h"
#include "platform/forms/Units.h"

#include "platform/core/VbError.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/internal/GdiImage.h"

#include <QPainter>
#include <QWidget>

#include <cctype>

namespace platform::forms {

UserControl::UserControl(const ControlPlace& place)
    : SurfaceControl(place, true)
{
    PictureBoxSurface::BorderStyle(0);
    AutoRedraw(false);
    if (QWidget* w = widget())
        w->setFocusPolicy(Qt::StrongFocus);
}

void UserControl::placed(const PropertyBag* settings)
{
    if (settings)
        ReadFrom(*settings);
    else
        InitNew();
}

core::Variant UserControl::bagDefault(const PropertyRow& row) const
{
    return row.defaultIsDisplayName ? core::Variant(Ambient().DisplayName) : *row.bagDefault;
}

void UserControl::readSaved(const PropertyBag* bag)
{
    struct Reading {
        bool& flag;
        ~Reading() { flag = false; }
    } reading { readingSaved_ = true };
    for (const PropertyRow* row : properties().savedRows())
        row->let(*this, bag ? bag->ReadProperty(row->name, bagDefault(*row)) : bagDefault(*row));
}

void UserControl::InitNew()
{
    readSaved(nullptr);
    UserControl_InitProperties();
    Refresh();
}

void UserControl::ReadFrom(const PropertyBag& bag)
{
    readSaved(&bag);
    UserControl_ReadProperties(bag);
    Refresh();
}

PropertyBag UserControl::WriteTo()
{
    PropertyBag bag;
    for (const PropertyRow* row : properties().savedRows())
        bag.WriteProperty(row->name, row->get(*this), bagDefault(*row));
    UserControl_WriteProperties(bag);
    return bag;
}

AmbientProperties UserControl::Ambient() const
{
    AmbientProperties ambient;
    ambient.DisplayName = Name();
    ControlContainer& container = Container();
    if (auto* surface = dynamic_cast<SurfaceControl*>(&container)) {
        ambient.BackColor = surface->BackColor();
        ambient.ForeColor = surface->ForeColor();
        ambient.Font = surface->Font();
    } else {
        Form& form = container.containerForm();
        ambient.BackColor = form.BackColor();
        ambient.ForeColor = form.ForeColor();
        ambient.Font = form.Font();
    }
    ambient.ScaleUnits = container.containerScaleMode() == vbPixels ? "Pixel" : "Twip";
    ambient.DisplayAsDefault = default_;
    return ambient;
}

void UserControl::ambientChanged(const std::string& propertyName)
{
    UserControl_AmbientChanged(propertyName);
}

void UserControl::Default(bool value)
{
    if (value)
        for (Control& other : Parent().Controls())
            if (auto* u = dynamic_cast<UserControl*>(&other); u && u != this && u->default_) {
                u->default_ = false;
                u->ambientChanged("DisplayAsDefault");
            }
    if (default_ == value)
        return;
    default_ = value;
    ambientChanged("DisplayAsDefault");
}

void UserControl::Cancel(bool value)
{
    if (value)
        for (Control& other : Parent().Controls())
            if (auto* u = dynamic_cast<UserControl*>(&other))
                u->cancel_ = false;
    cancel_ = value;
}

void UserControl::AccessKeys(std::string keys)
{
    for (char& c : keys)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    accessKeys_ = std::move(keys);
}

void UserControl::accessKeyPressed(int16_t keyAscii)
{
    if (Enabled())
        UserControl_AccessKeyPress(keyAscii);
}

void UserControl::PropertyChanged(const std::string& propertyName)
{
    if (PropertyChangedHandler && !readingSaved_)
        PropertyChangedHandler(propertyName);
}

void UserControl::widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py)
{
    const float x = static_cast<float>(pixelsToScale(px, ScaleMode()));
    const float y = static_cast<float>(pixelsToScale(py, ScaleMode()));
    switch (action) {
    case MouseAction::Down:
        UserControl_MouseDown(button, shift, x, y);
        break;
    case MouseAction::Move:
        UserControl_MouseMove(button, shift, x, y);
        break;
    case MouseAction::Up:
        UserControl_MouseUp(button, shift, x, y);
        break;
    }
}

void UserControl::widgetClick()
{
    UserControl_Click();
}

void UserControl::widgetDblClick()
{
    UserControl_DblClick();
}

void UserControl::widgetHover(bool inside)
{
    UserControl_Hover(inside);
}

void UserControl::widgetFocus(bool gained)
{
    if (gained) {
        UserControl_EnterFocus();
        UserControl_GotFocus();
    } else {
        UserControl_LostFocus();
        UserControl_ExitFocus();
    }
    Control::widgetFocus(gained);
}

void UserControl::widgetKeyDown(int16_t& keyCode, int16_t shift)
{
    UserControl_KeyDown(keyCode, shift);
}

void UserControl::widgetKeyUp(int16_t& keyCode, int16_t shift)
{
    UserControl_KeyUp(keyCode, shift);
}

void UserControl::widgetKeyPress(int16_t& keyAscii)
{
    UserControl_KeyPress(keyAscii);
}

void UserControl::widgetShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown)
        UserControl_Show();
    else
        UserControl_Hide();
}

void UserControl::geometryChanged()
{
    SurfaceControl::geometryChanged();
    if (pixelWidth() == resizedWidth_ && pixelHeight() == resizedHeight_)
        return;
    resizedWidth_ = pixelWidth();
    resizedHeight_ = pixelHeight();
    UserControl_Resize();
}

void UserControl::retire()
{
    if (!retired_) {
        retired_ = true;
        UserControl_Terminate();
    }
    SurfaceControl::retire();
}

void UserControl::BackStyle(int16_t value)
{
    if (value != 0 && value != 1)
        core::raise(380, {}, "Invalid property value");
    backStyle_ = value;
    if (QWidget* w = widget()) {
        // A transparent control leaves the container's pixels beneath it.
        w->setAttribute(Qt::WA_OpaquePaintEvent, value == 1);
        w->update();
    }
}

void UserControl::MaskColor(uint32_t color)
{
    maskColor_ = color;
    if (QWidget* w = widget())
        w->update();
}

void UserControl::MaskPicture(ole::Picture picture)
{
    maskPicture_ = ole::hasPicture(picture) ? std::move(picture) : nullptr;
    if (QWidget* w = widget())
        w->update();
}

void UserControl::paintSurface(QPainter& painter, int32_t x, int32_t y, const QRegion& area) const
{
    const auto image = gdi::lookup<gdi::BitmapObject>(imageBitmap());
    const auto mask = maskPicture_ ? gdi::lookup<gdi::BitmapObject>(maskPicture_->Handle()) : nullptr;
    ole::COLORREF key = 0;
    if (backStyle_ == 1 || !image || !mask || ole::OleTranslateColor(maskColor_, &key) != ole::S_OK) {
        SurfaceControl::paintSurface(painter, x, y, area);
        return;
    }
    const QRgb keyRgb = qRgb(
        static_cast<int>(key & 0xFF), static_cast<int>(key >> 8 & 0xFF), static_cast<int>(key >> 16 & 0xFF));
    QImage face = ui::toQImage(*image).convertToFormat(QImage::Format_ARGB32);
    const QImage maskImage = ui::toQImage(*mask);
    for (int row = 0; row < face.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(face.scanLine(row));
        const auto* in = row < maskImage.height()
            ? reinterpret_cast<const QRgb*>(maskImage.constScanLine(row))
            : nullptr;
        for (int col = 0; col < face.width(); ++col)
            if (in && col < maskImage.width() && (in[col] & 0xFFFFFF) == (keyRgb & 0xFFFFFF))
                out[col] = 0;
    }
    painter.setClipRegion(area);
    painter.drawImage(QPoint(x, y), face);
}

void UserControl::paintRequested()
{
    UserControl_Paint();
}

} // namespace platform::forms
