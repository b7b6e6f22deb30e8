#pragma once

#include "platform/core/Variant.h"
#include "platform/forms/Accessible.h"
#include "platform/forms/Constants.h"
#include "platform/forms/PropertyTable.h"
#include "platform/ole/StdFont.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::forms {

class ControlContainer;
class Form;
class PropertyBag;

using EventHandler = std::function<void()>;
// Button and Shift as the constants say; X and Y in the control's units.
using MouseEventHandler = std::function<void(int16_t Button, int16_t Shift, float X, float Y)>;
// The handler may set KeyCode to 0 to keep the key from the control.
using KeyEventHandler = std::function<void(int16_t& KeyCode, int16_t Shift)>;
// The handler may set KeyAscii to 0 to drop the character, or change it.
using KeyPressHandler = std::function<void(int16_t& KeyAscii)>;

// Where a control is made: its form, its container, its name and its
// position in a control array (-1: not in one).
struct ControlPlace {
    Form* form = nullptr;
    ControlContainer* container = nullptr;
    std::string name;
    int16_t index = -1;
};

// What every control of a form has. Geometry is in the container's scale
// units and lies on whole pixels: a width of 1000 twips reads back as 1005.
// Handlers of events are set by assignment (btnOK.Click = [..] { .. }).
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return place_.name; }
    int16_t Index() const { return place_.index; }
    // What TypeName() reports: "Label", "ComboBox", "rxbutton" ...
    virtual std::string TypeName() const = 0;
    Form& Parent() const { return *place_.form; }
    ControlContainer& Container() const { return *place_.container; }

    // The handle of a windowed control; windowless ones (labels, images,
    // shapes, lines, timers) have none and give 0.
    ui::Hwnd hWnd() const { return hwnd_; }

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void Left(double value);
    void Top(double value);
    void Width(double value);
    void Height(double value);
    void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
        std::optional<double> height = {});

    bool Visible() const { return visible_; }
    void Visible(bool value);
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    const std::string& Tag() const { return tag_; }
    void Tag(std::string value) { tag_ = std::move(value); }
    const std::string& ToolTipText() const { return toolTip_; }
    void ToolTipText(std::string value);
    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t value);
    // The cursor of MousePointer vbCustom: the picture, with the hot spot of
    // a cursor or icon picture, else at the top left; Nothing gives the arrow.
    const ole::Picture& MouseIcon() const { return mouseIcon_; }
    void MouseIcon(ole::Picture picture);
    const ole::Font& Font() const { return font_; }
    void Font(ole::Font font);
    // OLE colours of the controls that have them.
    uint32_t BackColor() const { return back_; }
    void BackColor(uint32_t value) { setBackColor(value); }
    uint32_t ForeColor() const { return fore_; }
    void ForeColor(uint32_t value) { setForeColor(value); }

    void Refresh();
    void SetFocus();
    // 0 to the front, 1 to the back of its container.
    virtual void ZOrder(int16_t position = 0);

    // A property by name, as late-bound callers reach it. A name the control
    // does not have raises 438; a value the property refuses raises 380.
    core::Variant getProperty(std::string_view name) const;
    void letProperty(std::string_view name, const core::Variant& value);
    bool hasProperty(std::string_view name) const;
    std::vector<std::string> propertyNames() const;
    // The class's table of properties by name; a class with properties of
    // its own overrides it with its base's table and its own rows.
    virtual const PropertyTable& properties() const;

    // What an assistive tool reads of the control. The name is the caption,
    // else the tooltip; the description is the tooltip beside a caption. A
    // control that paints itself names its role and caption; its host may
    // give it another role (a button that is an item of a list).
    AccessibleRole accessibleRole() const;
    void accessibleRole(AccessibleRole role);
    std::string accessibleName() const;
    virtual std::string accessibleDescription() const;
    virtual std::string accessibleCaption() const { return {}; }
    virtual std::string accessibleToolTip() const { return toolTip_.empty() ? tipTitle_ : toolTip_; }
    // The tooltip that the host shows its own way (a balloon with a title),
    // for the tools that cannot see it.
    void accessibleTip(std::string title, std::string text);
    virtual bool accessibleChecked() const { return false; }
    // A control that keeps its window enabled while it takes no input says
    // so here.
    virtual bool accessibleDisabled() const { return !enabled_; }
    virtual bool accessibleSelected() const { return accessibleChecked(); }
    // The action of a button, toggle or item: what a click of the left
    // button at the control's middle does.
    virtual void accessibleAction();
    // Tells the listening tools; a native widget takes the name it lacks.
    void accessibleChanged(AccessibleChange what) const;
    // The control holds the focus and it came by the keyboard (Tab,
    // Shift+Tab, an arrow, an access key): a control that paints itself
    // shows its focus mark then. A mouse press on the control ends it.
    bool showsFocusMark() const;
    // Platform only: whether the focus that arrives next came by the
    // keyboard; set before the widget's focus is reported.
    void focusByKeyboard(bool value) { focusByKeyboard_ = value; }

    EventHandler Click;
    EventHandler DblClick;
    EventHandler GotFocus;
    EventHandler LostFocus;
    MouseEventHandler MouseDown;
    MouseEventHandler MouseMove;
    MouseEventHandler MouseUp;
    KeyEventHandler KeyDown;
    KeyEventHandler KeyUp;
    KeyPressHandler KeyPress;

    // Platform only: the control's widget (none for a timer, none once its
    // window ended).
    QWidget* widget() const;
    // Platform only: the geometry in pixels of the container's area.
    int32_t pixelLeft() const { return x_; }
    int32_t pixelTop() const { return y_; }
    int32_t pixelWidth() const { return w_; }
    int32_t pixelHeight() const { return h_; }
    void setPixelGeometry(int32_t x, int32_t y, int32_t w, int32_t h);

    // Platform only: the widget's mouse events, in pixels of the control;
    // they raise MouseDown, MouseMove, MouseUp, Click and DblClick with VB's
    // arguments (a user control handles them itself).
    enum class MouseAction { Down, Move, Up };
    virtual void widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py);
    virtual void widgetClick() { raiseClick(); }
    virtual void widgetDblClick();
    // The pointer came over the control, or left it.
    virtual void widgetHover(bool inside) { (void)inside; }
    // Focus and keys of the widget; these raise GotFocus, LostFocus,
    // KeyDown, KeyUp and KeyPress. A handler may zero the code.
    virtual void widgetFocus(bool gained);
    virtual void widgetKeyDown(int16_t& keyCode, int16_t shift);
    virtual void widgetKeyUp(int16_t& keyCode, int16_t shift);
    virtual void widgetKeyPress(int16_t& keyAscii);
    // The widget became visible on the screen, or stopped being so.
    virtual void widgetShown(bool shown) { (void)shown; }
    // Platform only: the form made the control, with the host's stored
    // settings of it or none (a new instance).
    virtual void placed(const PropertyBag* settings) { (void)settings; }
    void raiseClick();
    // Platform only: the form unloads; the control raises no more events
    // and waits for its widget to end with the window.
    virtual void retire();
    // Platform only: a mouse capture that the control holds ends when it
    // hides, is disabled or ends.
    void releaseMouseCapture() const;
    // Platform only: between the two a control that paints its face from its
    // properties may keep its paints back and paint once at the release,
    // the face painting after every change would have left. Holds nest.
    virtual void holdPaints() { }
    virtual void releasePaints() { }
    // Platform only: whether the widget reports clicks itself.
    bool ownClicks() const { return ownClicks_; }
    // Platform only: whether a click of any button, not only the left one,
    // raises Click.
    bool clicksWithAnyButton() const { return clicksWithAnyButton_; }

protected:
    explicit Control(const ControlPlace& place);

    // Hands over the widget (a child of the container's area), which the
    // control owns from then on. A windowed control gets a handle.
    void attach(QWidget* widget, bool windowed);
    // The units of the mouse coordinates: the container's, or the control's
    // own scale mode where it has one.
    virtual int16_t eventScaleMode() const;
    // Raises a mouse event with the position in eventScaleMode() units.
    void raiseMouse(const MouseEventHandler& handler, int16_t button, int16_t shift, int32_t px, int32_t py);
    // Clicks that the widget reports itself (buttons, check boxes, lists)
    // are not made from mouse presses.
    void setOwnClicks(bool value) { ownClicks_ = value; }
    void setClicksWithAnyButton(bool value) { clicksWithAnyButton_ = value; }
    // After the geometry changed.
    virtual void geometryChanged() { }
    // After Visible was set.
    virtual void visibilityChanged() { }
    virtual void fontChanged();

    // A table with BackColor and ForeColor by name after the base's rows,
    // for the classes whose colours Control keeps.
    static PropertyTable withColors(const PropertyTable& base);
    // BackColor and ForeColor as OLE colours, kept here and shown through
    // the widget's palette.
    void defineColors(uint32_t back, uint32_t fore, bool paintsBackground = true);
    uint32_t backColor() const { return back_; }
    uint32_t foreColor() const { return fore_; }
    void setBackColor(uint32_t color);
    void setForeColor(uint32_t color);
    virtual void colorsChanged();
    virtual AccessibleRole ownAccessibleRole() const { return AccessibleRole::Native; }

private:
    int16_t containerScale() const;

    ControlPlace place_;
    struct WidgetGuard;
    std::unique_ptr<WidgetGuard> widget_;
    bool retired_ = false;
    ui::Hwnd hwnd_ = 0;
    int32_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool ownClicks_ = false;
    bool clicksWithAnyButton_ = false;
    bool paintsBackground_ = true;
    bool hasColors_ = false;
    std::string tag_;
    std::string toolTip_;
    int16_t mousePointer_ = vbDefault;
    ole::Picture mouseIcon_;
    ole::Font font_;
    int fontToken_ = 0;
    uint32_t back_ = 0x8000000F;
    uint32_t fore_ = 0x80000012;
    std::optional<AccessibleRole> hostRole_;
    std::string tipTitle_;
    std::string tipText_;
    bool focusByKeyboard_ = false;
};

// Holds a control's paints while it lives (see Control::holdPaints).
class HeldPaints {
public:
    explicit HeldPaints(Control& control)
        : control_(control)
    {
        control_.holdPaints();
    }
    ~HeldPaints() { control_.releasePaints(); }
    HeldPaints(const HeldPaints&) = delete;
    HeldPaints& operator=(const HeldPaints&) = delete;

private:
    Control& control_;
};

} // namespace platform::forms
