#include "platform/forms/UserControl.h"

#include "platform/forms/Form.h"
#include "platform/forms/Units.h"

namespace platform::forms {

UserControl::UserControl(const ControlPlace& place)
    : SurfaceControl(place, true)
{
    PictureBoxSurface::BorderStyle(0);
    AutoRedraw(false);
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
    return ambient;
}

void UserControl::ambientChanged(const std::string& propertyName)
{
    UserControl_AmbientChanged(propertyName);
}

void UserControl::PropertyChanged(const std::string& propertyName)
{
    if (PropertyChangedHandler && !readingSaved_)
        PropertyChangedHandler(propertyName);
    Refresh();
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

void UserControl::paintRequested()
{
    UserControl_Paint();
}

} // namespace platform::forms
