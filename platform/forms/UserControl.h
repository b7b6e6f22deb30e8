#pragma once

#include "platform/forms/Event.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/SurfaceControl.h"

#include <functional>
#include <string>

namespace platform::forms {

// What a user control reads of its container.
struct AmbientProperties {
    uint32_t BackColor = 0x8000000F;
    uint32_t ForeColor = 0x80000012;
    ole::Font Font;
    // True at run time, which is always the case here.
    bool UserMode = true;
    // The control's name in its host.
    std::string DisplayName;
    std::string ScaleUnits = "Twip";
};

// The base of the program's own controls: a surface to draw on, the
// property bag of its host, the container's ambient properties, and its own
// events (Event members, raised with RaiseEvent semantics). The host makes
// it with InitNew (a new instance) or ReadFrom (settings kept in a bag), and
// keeps its settings with WriteTo: the rows of its property table that
// have a default, then what UserControl_WriteProperties adds.
class UserControl : public SurfaceControl {
public:
    void InitNew();
    void ReadFrom(const PropertyBag& bag);
    PropertyBag WriteTo();

    AmbientProperties Ambient() const;
    // Platform only: an ambient property of the container changed.
    void ambientChanged(const std::string& propertyName);

    // The host learns which property changed (for saving its settings).
    std::function<void(const std::string&)> PropertyChangedHandler;

    void widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py) override;
    void widgetClick() override;
    void widgetDblClick() override;
    void widgetHover(bool inside) override;
    void paintRequested() override;

protected:
    explicit UserControl(const ControlPlace& place);

    // Tells the host that a property changed; not while the settings are
    // read from a bag or set to their defaults.
    void PropertyChanged(const std::string& propertyName);
    // A setter's store-then-notify.
    template <class T, class V> void changeProperty(T& field, V&& value, const std::string& propertyName)
    {
        field = std::forward<V>(value);
        PropertyChanged(propertyName);
    }

    virtual void UserControl_InitProperties() { }
    virtual void UserControl_ReadProperties(const PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_AmbientChanged(const std::string& PropertyName) { (void)PropertyName; }
    virtual void UserControl_Paint() { }
    virtual void UserControl_Click() { }
    virtual void UserControl_DblClick() { }
    virtual void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
    {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    // The pointer came over the control or left it.
    virtual void UserControl_Hover(bool Inside) { (void)Inside; }

private:
    core::Variant bagDefault(const PropertyRow& row) const;
    // Sets every saved row from the bag, or to its default without one.
    void readSaved(const PropertyBag* bag);

    bool readingSaved_ = false;
};

} // namespace platform::forms
