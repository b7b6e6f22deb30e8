/*
 * Keeps a control's state in its own fields and mirrors it to a Qt widget that may not exist yet
 * or may already be gone. Setters store the value first and then pass it to the widget if there is
 * one; attach later applies stored geometry, font, colours and visibility. Geometry is held in
 * pixels and converted to the container's units only at the public properties. Input travels the
 * other way, through the widget functions to the handlers the host assigned. At unload retire
 * comes before the destructor, which then leaves the widget to its window.
 */
#include "platform/forms/Control.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlAccessible.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Units.h"
#include "platform/forms/WidgetLook.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/internal/WindowTable.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace platform::forms {

// QPointer turns null when Qt destroys the widget, for instance with its parent window, so
// widget() gives null then and not a dangling pointer.
struct Control::WidgetGuard {
    QPointer<QWidget> widget;
};

Control::Control(const ControlPlace& place)
    : place_(place)
    , widget_(std::make_unique<WidgetGuard>())
    , font_(std::make_shared<ole::StdFont>())
{
    // The font is a shared object that can change without the control being called; the
    // subscription carries such changes to the widget.
    fontToken_ = font_->subscribe([this] { fontChanged(); });
}

Control::~Control()
{
    // The callback holds this, and other owners may keep the font alive longer than the control,
    // so the subscription has to end here.
    font_->unsubscribe(fontToken_);
    // A retired control's widget ends with its window.
    if (QWidget* w = widget())
        unregisterAccessible(*this, w);
    // If the widget has already ended, the guard gives null and the delete does nothing.
    if (!retired_)
        delete widget_->widget.data();
    removeControlEvents(*this);
}

QWidget* Control::widget() const
{
    return widget_->widget.data();
}

// Geometry, font, colours and visibility may have been set before the widget existed, so they are
// applied here. A null widget leaves the control without one, and its setters then only store.
void Control::attach(QWidget* widget, bool windowed)
{
    widget_->widget = widget;
    if (!widget)
        return;
    // A windowless control skips this and keeps handle 0.
    if (windowed)
        hwnd_ = ui::registerWindow(widget, "ThunderRT6Control");
    installControlEvents(*this, widget);
    registerAccessible(*this, widget);
    // A name already given is kept. Otherwise a control "btn" outside an array becomes "btn", and
    // element 2 of an array becomes "btn(2)".
    if (widget->objectName().isEmpty())
        widget->setObjectName(QString::fromStdString(
            place_.index < 0 ? place_.name : place_.name + "(" + std::to_string(place_.index) + ")"));
    widget->setGeometry(x_, y_, w_, h_);
    widget->setFont(toQFont(*font_));
    // Without defineColors the widget keeps its native palette. Either order works: colours
    // defined after attach are painted by defineColors itself.
    if (hasColors_)
        colorsChanged();
    // Comes last, so the widget does not show before it has its place, font and colours.
    widget->setVisible(visible_);
}

int16_t Control::containerScale() const
{
    return place_.container ? place_.container->containerScaleMode() : static_cast<int16_t>(vbTwips);
}

int16_t Control::eventScaleMode() const
{
    return containerScale();
}

// Reads convert the stored pixels back, so they give the rounded position and not the number that
// was set. At 15 twips to the pixel, 1000 is stored as 67 pixels and reads as 1005.
double Control::Left() const
{
    return pixelsToScale(x_, containerScale());
}
double Control::Top() const
{
    return pixelsToScale(y_, containerScale());
}
double Control::Width() const
{
    return pixelsToScale(w_, containerScale());
}
double Control::Height() const
{
    return pixelsToScale(h_, containerScale());
}

void Control::Left(double value)
{
    // The other three values are passed on as stored pixels, so setting one does not round the
    // others again.
    setPixelGeometry(scaleToPixels(value, containerScale()), y_, w_, h_);
}
void Control::Top(double value)
{
    setPixelGeometry(x_, scaleToPixels(value, containerScale()), w_, h_);
}

void Control::Width(double value)
{
    // Refused before anything changes; setPixelGeometry would otherwise turn a negative size into
    // 0.
    if (value < 0)
        core::raise(380);
    setPixelGeometry(x_, y_, scaleToPixels(value, containerScale()), h_);
}

void Control::Height(double value)
{
    if (value < 0)
        core::raise(380);
    setPixelGeometry(x_, y_, w_, scaleToPixels(value, containerScale()));
}

void Control::Move(
    double left, std::optional<double> top, std::optional<double> width, std::optional<double> height)
{
    const int16_t s = containerScale();
    // Both sizes are checked before the first change, so a refused Move leaves the position as it
    // was too. An argument left out keeps its stored pixels.
    if ((width && *width < 0) || (height && *height < 0))
        core::raise(380);
    setPixelGeometry(scaleToPixels(left, s), top ? scaleToPixels(*top, s) : y_,
        width ? scaleToPixels(*width, s) : w_, height ? scaleToPixels(*height, s) : h_);
}

// The property setters and Move all end here. Pixel callers get no error for a negative size: a
// width of -5 is stored as 0.
void Control::setPixelGeometry(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Has to be worked out before the fields are overwritten.
    const bool same = x == x_ && y == y_ && w == w_ && h == h_;
    x_ = x;
    y_ = y;
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    if (QWidget* w = widget())
        w->setGeometry(x_, y_, w_, h_);
    // Runs after fields and widget are updated, so an override sees the new geometry in both.
    if (!same)
        geometryChanged();
}

void Control::Visible(bool value)
{
    visible_ = value;
    if (QWidget* w = widget())
        w->setVisible(value);
    visibilityChanged();
    accessibleChanged(AccessibleChange::State);
}

void Control::Enabled(bool value)
{
    enabled_ = value;
    // The capture goes first, so a disabled control does not keep receiving the mouse.
    if (!value)
        releaseMouseCapture();
    if (QWidget* w = widget())
        w->setEnabled(value);
    accessibleChanged(AccessibleChange::State);
}

void Control::ToolTipText(std::string value)
{
    toolTip_ = std::move(value);
    if (QWidget* w = widget())
        w->setToolTip(QString::fromStdString(toolTip_));
    // The tooltip serves as the accessible name when there is no caption, so the name may have
    // changed.
    accessibleChanged(AccessibleChange::Name);
}

void Control::MousePointer(int16_t value)
{
    mousePointer_ = value;
    if (QWidget* w = widget())
        showPointer(w, value, mouseIcon_);
}

void Control::MouseIcon(ole::Picture picture)
{
    // A picture object without an image is stored as null, so later code has one empty case.
    mouseIcon_ = ole::hasPicture(picture) ? std::move(picture) : nullptr;
    // Applies the new icon at once if it is in use; under another pointer it waits until vbCustom
    // is set.
    if (mousePointer_ == vbCustom)
        MousePointer(vbCustom);
}

void Control::Font(ole::Font font)
{
    if (!font)
        core::raise(core::vbErrObjectNotSet);
    // The token belongs to the old font, so it must be given back before font_ is replaced.
    // Assigning the same font again still leaves just one subscription.
    font_->unsubscribe(fontToken_);
    font_ = std::move(font);
    fontToken_ = font_->subscribe([this] { fontChanged(); });
    fontChanged();
}

void Control::fontChanged()
{
    if (QWidget* w = widget())
        w->setFont(toQFont(*font_));
}

void Control::Refresh()
{
    // Paints before returning, unlike update(), which only queues a paint.
    if (QWidget* w = widget())
        w->repaint();
}

void Control::SetFocus()
{
    if (QWidget* w = widget())
        w->setFocus(Qt::OtherFocusReason);
}

// Every position other than 0 sends the control to the back. Only the order among widgets of the
// same parent changes.
void Control::ZOrder(int16_t position)
{
    QWidget* w = widget();
    if (!w)
        return;
    if (position == 0)
        w->raise();
    else
        w->lower();
}

const PropertyTable& Control::properties() const
{
    using P = PropertyRows<Control>;
    // Built once and shared by all controls; the rows hold accessors, and the control itself is
    // passed in at each lookup.
    static const PropertyTable table {
        P::readOnly("Name", &Control::Name),
        P::value("Left", &Control::Left, &Control::Left),
        P::value("Top", &Control::Top, &Control::Top),
        P::value("Width", &Control::Width, &Control::Width),
        P::value("Height", &Control::Height, &Control::Height),
        P::value("Visible", &Control::Visible, &Control::Visible),
        P::value("Enabled", &Control::Enabled, &Control::Enabled),
        P::value("Tag", &Control::Tag, &Control::Tag),
        P::value("ToolTipText", &Control::ToolTipText, &Control::ToolTipText),
        P::value("MousePointer", &Control::MousePointer, &Control::MousePointer),
    };
    return table;
}

PropertyTable Control::withColors(const PropertyTable& base)
{
    using P = PropertyRows<Control>;
    // Makes a new table from the base's rows, so a class should keep the result in a static as
    // properties() does.
    return PropertyTable(base,
        {
            P::value("BackColor", &Control::BackColor, &Control::BackColor),
            P::value("ForeColor", &Control::ForeColor, &Control::ForeColor),
        });
}

core::Variant Control::getProperty(std::string_view name) const
{
    // properties() is virtual, so this and the other functions by name also reach the rows a
    // derived class adds.
    return properties().get(*this, name, TypeName());
}

void Control::letProperty(std::string_view name, const core::Variant& value)
{
    properties().let(*this, name, value, TypeName());
}

bool Control::hasProperty(std::string_view name) const
{
    return properties().find(name) != nullptr;
}

std::vector<std::string> Control::propertyNames() const
{
    std::vector<std::string> names;
    for (const PropertyRow& p : properties().rows())
        names.push_back(p.name);
    return names;
}

void Control::defineColors(uint32_t back, uint32_t fore, bool paintsBackground)
{
    back_ = back;
    fore_ = fore;
    paintsBackground_ = paintsBackground;
    hasColors_ = true;
    colorsChanged();
}

void Control::setBackColor(uint32_t color)
{
    back_ = color;
    colorsChanged();
}

void Control::setForeColor(uint32_t color)
{
    fore_ = color;
    colorsChanged();
}

void Control::colorsChanged()
{
    if (QWidget* w = widget())
        paintColors(w, back_, fore_, paintsBackground_);
}

void Control::raiseMouse(
    const MouseEventHandler& handler, int16_t button, int16_t shift, int32_t px, int32_t py)
{
    if (!handler)
        return;
    // Positions arrive in pixels and leave in the handler's units: at 15 twips to the pixel, 10
    // becomes 150.
    const int16_t s = eventScaleMode();
    handler(
        button, shift, static_cast<float>(pixelsToScale(px, s)), static_cast<float>(pixelsToScale(py, s)));
}

// Handlers are cleared first, so nothing that follows can call into the unloading form. The
// retired mark stops the destructor from deleting a widget that its window will end.
void Control::retire()
{
    Click = DblClick = GotFocus = LostFocus = nullptr;
    MouseDown = MouseMove = MouseUp = nullptr;
    KeyDown = KeyUp = nullptr;
    KeyPress = nullptr;
    retired_ = true;
    releaseMouseCapture();
    if (QWidget* w = widget())
        w->blockSignals(true);
}

void Control::widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py)
{
    raiseMouse(action == MouseAction::Down ? MouseDown
            : action == MouseAction::Move  ? MouseMove
                                           : MouseUp,
        button, shift, px, py);
}

void Control::widgetDblClick()
{
    if (DblClick)
        DblClick();
}

void Control::releaseMouseCapture() const
{
    // Another control's capture is left alone, and a windowless control, with handle 0, has none
    // to give up.
    if (hwnd_ && ui::GetCapture() == hwnd_)
        ui::ReleaseCapture();
}

void Control::widgetFocus(bool gained)
{
    if (gained && GotFocus)
        GotFocus();
    if (!gained && LostFocus)
        LostFocus();
}

// The code is passed by reference, so a 0 or another value written by the handler gets back to the
// caller.
void Control::widgetKeyDown(int16_t& keyCode, int16_t shift)
{
    if (KeyDown)
        KeyDown(keyCode, shift);
}

void Control::widgetKeyUp(int16_t& keyCode, int16_t shift)
{
    if (KeyUp)
        KeyUp(keyCode, shift);
}

void Control::widgetKeyPress(int16_t& keyAscii)
{
    if (KeyPress)
        KeyPress(keyAscii);
}

AccessibleRole Control::accessibleRole() const
{
    return hostRole_ ? *hostRole_ : ownAccessibleRole();
}

void Control::accessibleRole(AccessibleRole role)
{
    hostRole_ = role;
}

// "&Open" reads as "Open" and "A && B" as "A & B"; a single mark at the very end has nothing to
// mark and stays. An empty result falls back to the tooltip.
std::string Control::accessibleName() const
{
    // An access key's mark is not read out; a doubled one is the character.
    std::string name;
    const std::string caption = accessibleCaption();
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        name += caption[i];
    }
    return name.empty() ? accessibleToolTip() : name;
}

std::string Control::accessibleDescription() const
{
    const std::string name = accessibleName();
    // Without a caption the tooltip is already the name, so the balloon's text describes the
    // control: title "Save" is the name, its text the description.
    const std::string tip = accessibleCaption().empty() ? tipText_ : accessibleToolTip();
    // Text equal to the name is dropped, so it is not read twice.
    return tip == name ? std::string() : tip;
}

void Control::accessibleTip(std::string title, std::string text)
{
    tipTitle_ = std::move(title);
    tipText_ = std::move(text);
    accessibleChanged(AccessibleChange::Name);
}

void Control::accessibleAction()
{
    QWidget* w = widget();
    if (!w || !enabled_)
        return;
    // No pointer is over the control: a capture that its release takes
    // would send the next click, of another control, to this one. The
    // click may end the control, so only its handle is read after it.
    const ui::Hwnd handle = hwnd_;
    pressAccessible(w);
    if (handle && ui::GetCapture() == handle)
        ui::ReleaseCapture();
}

void Control::accessibleChanged(AccessibleChange what) const
{
    QWidget* w = widget();
    if (!w)
        return;
    // An empty string clears a name set earlier, so a native widget with a caption goes back to
    // its own text. Set before the notice, so that tools asking at once get the new name.
    if (what == AccessibleChange::Name && accessibleRole() == AccessibleRole::Native)
        w->setAccessibleName(
            QString::fromStdString(accessibleCaption().empty() ? accessibleToolTip() : std::string()));
    notifyAccessible(w, what);
}

bool Control::showsFocusMark() const
{
    const QWidget* w = widget();
    // The flag only records how focus last came and can stay set after it leaves, so the widget's
    // present focus is checked too.
    return focusByKeyboard_ && w && w->hasFocus();
}

void Control::raiseClick()
{
    // Calling an empty std::function throws, so an event without a handler has to be tested for
    // first.
    if (Click)
        Click();
}

} // namespace platform::forms
