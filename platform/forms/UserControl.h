#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Event.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/SurfaceControl.h"
#include "platform/ole/Com.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::forms {

// What a user control reads of its container.
struct AmbientProperties {
    uint32_t BackColor = 0x8000000F;
    uint32_t ForeColor = 0x80000012;
    ole::Font Font;
    // True at run time; false in design mode, which only tests set
    // (UserControl::setDesignMode).
    bool UserMode = true;
    // The control's name in its host.
    std::string DisplayName;
    std::string ScaleUnits = "Twip";
    // The control is the form's default button (its extender's Default).
    bool DisplayAsDefault = false;
};

// The base of the program's own controls: a surface to draw on, the
// property bag of its host, the container's ambient properties, and its own
// events (Event members, raised with RaiseEvent semantics). Form::add runs
// InitNew (a new instance) or, given the host's stored settings, ReadFrom;
// the host keeps its settings with WriteTo: the rows of its property table
// that have a default, then what UserControl_WriteProperties adds. The
// control takes the focus (by click or tab) and handles its own
// notifications.
class UserControl : public SurfaceControl {
public:
    ~UserControl() override;

    void InitNew();
    void ReadFrom(const PropertyBag& bag);
    PropertyBag WriteTo();

    AmbientProperties Ambient() const;
    // The controls that the host placed inside this one (made with it as
    // their container), in the order they were made.
    std::vector<Control*> ContainedControls() const;
    // Platform only: an ambient property of the container changed.
    void ambientChanged(const std::string& propertyName);

    // Extender: the form's default control takes Enter, its cancel control
    // Esc, as an access key (one of each per form: setting it takes it from
    // the others).
    bool Default() const { return default_; }
    void Default(bool value);
    bool Cancel() const { return cancel_; }
    void Cancel(bool value);
    // The characters (lower case) whose Alt+key the form hands the control.
    const std::string& AccessKeys() const { return accessKeys_; }
    // Platform only: the form hands over an access key, Enter or Esc.
    void accessKeyPressed(int16_t keyAscii);

    // The host learns which property changed (for saving its settings).
    std::function<void(const std::string&)> PropertyChangedHandler;

    // The object of a control that a server library made for its host: its
    // dispatch interface and events. Null for the program's own controls.
    ole::IUnknown* object() const { return object_.get(); }
    // Platform only: the library made the control for its host; ended runs
    // once the control has ended.
    void hostAs(ole::ComPtr<ole::IUnknown> object, std::function<void()> ended);
    // Platform only: controls placed from now on see their container in
    // design mode (Ambient().UserMode False), or in run mode again.
    static void setDesignMode(bool design);

    // Platform only: a windowless control's hit test at a point of the
    // control in pixels; 3 when the control takes the pointer there.
    int16_t hitTest(int32_t px, int32_t py);
    bool windowless() const { return windowless_; }

    // Platform only: the widget's notifications go to the control's own
    // handlers below; the host sees only what the control raises (and the
    // focus changes, which its container reports).
    void widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py) override;
    void widgetClick() override;
    void widgetDblClick() override;
    void widgetHover(bool inside) override;
    void widgetFocus(bool gained) override;
    void widgetKeyDown(int16_t& keyCode, int16_t shift) override;
    void widgetKeyUp(int16_t& keyCode, int16_t shift) override;
    void widgetKeyPress(int16_t& keyAscii) override;
    void widgetShown(bool shown) override;
    void paintRequested() override;
    void placed(const PropertyBag* settings) override;
    void retire() override;
    void paintSurface(QPainter& painter, int32_t x, int32_t y, const QRegion& area) const override;

protected:
    // A windowless control has no window handle: it paints on what its
    // container shows beneath it, and the pointer reaches it where its hit
    // test says so.
    explicit UserControl(const ControlPlace& place, bool windowless = false);

    // The container's window: the form's, or that of the windowed control
    // that holds the control.
    ui::Hwnd ContainerHwnd() const;
    // The container's ScaleMode, read by name; 9 when it has none.
    int16_t ContainerScaleMode() const;
    // A width or height from one scale mode into another (vbTwips,
    // vbPoints, vbPixels, vbInches, vbMillimeters, vbCentimeters,
    // vbHimetric, and vbContainerPosition/vbContainerSize for the
    // container's); -1 is the control's own ScaleMode. 5 for another mode.
    double ScaleX(double width, int16_t fromScale = 8, int16_t toScale = -1) const;
    double ScaleY(double height, int16_t fromScale = 8, int16_t toScale = -1) const;
    // The control's extent in twips (its Width and Height in the container).
    void Size(double widthTwips, double heightTwips);

    // 1 opaque (the default); 0 transparent: where a pixel of MaskPicture
    // has MaskColor the control paints nothing and its container shows
    // through. Other values raise 380. Input still follows the window
    // region alone.
    int16_t BackStyle() const { return backStyle_; }
    void BackStyle(int16_t value);
    uint32_t MaskColor() const { return maskColor_; }
    void MaskColor(uint32_t color);
    const ole::Picture& MaskPicture() const { return maskPicture_; }
    void MaskPicture(ole::Picture picture);

    void AccessKeys(std::string keys);
    virtual void UserControl_AccessKeyPress(int16_t KeyAscii) { (void)KeyAscii; }

    // Tells the host that a property changed, for saving its settings; not
    // while the settings are read from a bag or set to their defaults. It
    // draws nothing: a setter that changes the look repaints itself.
    void PropertyChanged(const std::string& propertyName);

    // A constituent control: a child of the surface, placed in its scale
    // mode, private to this control (not among its form's Controls) and
    // ended with it.
    // An index of 0 or more makes that element of a control array.
    template <class T> T& constituent(std::string name, int16_t index = -1)
    {
        T& control = constituents_.make<T>(ControlPlace { &Parent(), this, std::move(name), index });
        control.placed(nullptr);
        return control;
    }
    // A setter's store-then-notify.
    template <class T, class V> void changeProperty(T& field, V&& value, const std::string& propertyName)
    {
        field = std::forward<V>(value);
        PropertyChanged(propertyName);
    }

    // The control object exists, before its settings are read or made.
    virtual void UserControl_Initialize() { }
    virtual void UserControl_InitProperties() { }
    virtual void UserControl_ReadProperties(const PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_AmbientChanged(const std::string& PropertyName) { (void)PropertyName; }
    virtual void UserControl_Paint() { }
    // After every change of the size, at once: a size set inside a handler
    // runs this before the setter returns.
    virtual void UserControl_Resize() { }
    // The control became visible (its own Visible, or its form shown), or
    // stopped being visible.
    virtual void UserControl_Show() { }
    virtual void UserControl_Hide() { }
    // The control ends with its form.
    virtual void UserControl_Terminate() { }
    // Focus: EnterFocus before GotFocus, LostFocus before ExitFocus.
    virtual void UserControl_EnterFocus() { }
    virtual void UserControl_GotFocus() { }
    virtual void UserControl_LostFocus() { }
    virtual void UserControl_ExitFocus() { }
    // KeyCode or KeyAscii set to 0 keeps the key from the surface.
    virtual void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) { (void)KeyCode, (void)Shift; }
    virtual void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) { (void)KeyCode, (void)Shift; }
    virtual void UserControl_KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }
    // Mouse in the platform's order: MouseDown, MouseUp, then Click; the
    // second press of a double click gives DblClick instead of MouseDown,
    // then MouseUp. A disabled control gets none of these, nor keys.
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
    // Windowless controls: the pointer is at (X, Y), in pixels of the
    // control, on every move over its rectangle. HitResult comes as 0; 3
    // takes the pointer, anything else lets it pass on to what lies beneath.
    virtual void UserControl_HitTest(float X, float Y, int16_t& HitResult)
    {
        (void)X, (void)Y, (void)HitResult;
    }
    // Data dragged over or dropped on a control with OLEDropMode 1.
    // Coordinates in the control's ScaleMode; State 0 enter, 1 leave, 2 over.
    virtual void UserControl_OLEDragDrop(
        core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y)
    {
        (void)Data, (void)Effect, (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void UserControl_OLEDragOver(core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift,
        float& X, float& Y, int16_t& State)
    {
        (void)Data, (void)Effect, (void)Button, (void)Shift, (void)X, (void)Y, (void)State;
    }

    void geometryChanged() override;
    AccessibleRole ownAccessibleRole() const override { return AccessibleRole::Client; }
    // The drag notifications go to the control's own handlers.
    void raiseOLEDragOver(core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
        float& Y, int16_t& State) override
    {
        UserControl_OLEDragOver(Data, Effect, Button, Shift, X, Y, State);
    }
    void raiseOLEDragDrop(
        core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y) override
    {
        UserControl_OLEDragDrop(Data, Effect, Button, Shift, X, Y);
    }

private:
    struct WindowlessHost;
    void endHosting();
    double scaled(double value, int16_t fromScale, int16_t toScale, bool vertical) const;

    core::Variant bagDefault(const PropertyRow& row) const;
    // Sets every saved row from the bag, or to its default without one.
    void readSaved(const PropertyBag* bag);

    bool readingSaved_ = false;
    std::string accessKeys_;
    bool default_ = false;
    bool cancel_ = false;
    int16_t backStyle_ = 1;
    uint32_t maskColor_ = 0x8000000F;
    ole::Picture maskPicture_;
    ControlsCollection constituents_;
    bool shown_ = false;
    bool retired_ = false;
    // The size the last UserControl_Resize saw.
    int32_t resizedWidth_ = 0;
    int32_t resizedHeight_ = 0;
    bool windowless_ = false;
    bool designMode_ = false;
    bool initialized_ = false;
    ole::ComPtr<ole::IUnknown> object_;
    std::function<void()> objectEnded_;
    std::unique_ptr<WindowlessHost> host_;
};

} // namespace platform::forms
