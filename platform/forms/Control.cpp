#include "platform/forms/Control.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Units.h"
#include "platform/forms/WidgetLook.h"
#include "platform/ui/internal/WindowTable.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace platform::forms {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

struct Control::WidgetGuard {
    QPointer<QWidget> widget;
};

Control::Control(const ControlPlace& place)
    : place_(place)
    , widget_(std::make_unique<WidgetGuard>())
    , font_(std::make_shared<ole::StdFont>())
{
    defineProperty("Name", [this] { return core::Variant(Name()); }, {});
    defineProperty(
        "Left", [this] { return core::Variant(Left()); },
        [this](const core::Variant& v) { Left(core::CDbl(v)); });
    defineProperty(
        "Top", [this] { return core::Variant(Top()); },
        [this](const core::Variant& v) { Top(core::CDbl(v)); });
    defineProperty(
        "Width", [this] { return core::Variant(Width()); },
        [this](const core::Variant& v) { Width(core::CDbl(v)); });
    defineProperty(
        "Height", [this] { return core::Variant(Height()); },
        [this](const core::Variant& v) { Height(core::CDbl(v)); });
    defineProperty(
        "Visible", [this] { return core::Variant(Visible()); },
        [this](const core::Variant& v) { Visible(core::CBool(v)); });
    defineProperty(
        "Enabled", [this] { return core::Variant(Enabled()); },
        [this](const core::Variant& v) { Enabled(core::CBool(v)); });
    defineProperty(
        "Tag", [this] { return core::Variant(Tag()); },
        [this](const core::Variant& v) { Tag(core::CStr(v)); });
    defineProperty(
        "ToolTipText", [this] { return core::Variant(ToolTipText()); },
        [this](const core::Variant& v) { ToolTipText(core::CStr(v)); });
    defineProperty(
        "MousePointer", [this] { return core::Variant(MousePointer()); },
        [this](const core::Variant& v) { MousePointer(core::CInt(v)); });
    fontToken_ = font_->subscribe([this] { fontChanged(); });
}

Control::~Control()
{
    font_->unsubscribe(fontToken_);
    // A retired control's widget ends with its window.
    if (!retired_)
        delete widget_->widget.data();
}

QWidget* Control::widget() const
{
    return widget_->widget.data();
}

void Control::attach(QWidget* widget, bool windowed)
{
    widget_->widget = widget;
    if (!widget)
        return;
    if (windowed)
        hwnd_ = ui::registerWindow(widget, "ThunderRT6Control");
    installControlEvents(*this, widget);
    widget->setGeometry(x_, y_, w_, h_);
    widget->setFont(toQFont(*font_));
    if (hasColors_)
        colorsChanged();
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
    setPixelGeometry(scaleToPixels(value, containerScale()), y_, w_, h_);
}
void Control::Top(double value)
{
    setPixelGeometry(x_, scaleToPixels(value, containerScale()), w_, h_);
}

void Control::Width(double value)
{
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
    if ((width && *width < 0) || (height && *height < 0))
        core::raise(380);
    setPixelGeometry(scaleToPixels(left, s), top ? scaleToPixels(*top, s) : y_,
        width ? scaleToPixels(*width, s) : w_, height ? scaleToPixels(*height, s) : h_);
}

void Control::setPixelGeometry(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const bool same = x == x_ && y == y_ && w == w_ && h == h_;
    x_ = x;
    y_ = y;
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    if (QWidget* w = widget())
        w->setGeometry(x_, y_, w_, h_);
    if (!same)
        geometryChanged();
}

void Control::Visible(bool value)
{
    visible_ = value;
    if (QWidget* w = widget())
        w->setVisible(value);
}

void Control::Enabled(bool value)
{
    enabled_ = value;
    if (QWidget* w = widget())
        w->setEnabled(value);
}

void Control::ToolTipText(std::string value)
{
    toolTip_ = std::move(value);
    if (QWidget* w = widget())
        w->setToolTip(QString::fromStdString(toolTip_));
}

void Control::MousePointer(int16_t value)
{
    mousePointer_ = value;
    QWidget* w = widget();
    if (!w)
        return;
    if (value == vbDefault)
        w->unsetCursor();
    else
        w->setCursor(toQCursor(value));
}

void Control::Font(ole::Font font)
{
    if (!font)
        core::raise(core::vbErrObjectNotSet);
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
    if (QWidget* w = widget())
        w->repaint();
}

void Control::SetFocus()
{
    if (QWidget* w = widget())
        w->setFocus(Qt::OtherFocusReason);
}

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

void Control::defineProperty(std::string name, Getter get, Setter let)
{
    for (Property& p : properties_)
        if (sameName(p.name, name)) {
            p = { std::move(name), std::move(get), std::move(let) };
            return;
        }
    properties_.push_back({ std::move(name), std::move(get), std::move(let) });
}

const Control::Property* Control::findProperty(std::string_view name) const
{
    for (const Property& p : properties_)
        if (sameName(p.name, name))
            return &p;
    return nullptr;
}

core::Variant Control::getProperty(std::string_view name) const
{
    const Property* p = findProperty(name);
    if (!p || !p->get)
        core::raise(438, TypeName());
    return p->get();
}

void Control::letProperty(std::string_view name, const core::Variant& value)
{
    const Property* p = findProperty(name);
    if (!p || !p->let)
        core::raise(438, TypeName());
    try {
        p->let(value);
    } catch (const core::VbError& e) {
        if (e.number() == core::vbErrTypeMismatch || e.number() == core::vbErrOverflow)
            core::raise(380, TypeName());
        throw;
    }
}

bool Control::hasProperty(std::string_view name) const
{
    return findProperty(name) != nullptr;
}

std::vector<std::string> Control::propertyNames() const
{
    std::vector<std::string> names;
    for (const Property& p : properties_)
        names.push_back(p.name);
    return names;
}

void Control::defineColors(uint32_t back, uint32_t fore, bool paintsBackground)
{
    back_ = back;
    fore_ = fore;
    paintsBackground_ = paintsBackground;
    hasColors_ = true;
    defineProperty(
        "BackColor", [this] { return core::Variant(static_cast<int32_t>(back_)); },
        [this](const core::Variant& v) { setBackColor(static_cast<uint32_t>(core::CLng(v))); });
    defineProperty(
        "ForeColor", [this] { return core::Variant(static_cast<int32_t>(fore_)); },
        [this](const core::Variant& v) { setForeColor(static_cast<uint32_t>(core::CLng(v))); });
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
    const int16_t s = eventScaleMode();
    handler(
        button, shift, static_cast<float>(pixelsToScale(px, s)), static_cast<float>(pixelsToScale(py, s)));
}

void Control::retire()
{
    Click = DblClick = GotFocus = LostFocus = nullptr;
    MouseDown = MouseMove = MouseUp = nullptr;
    KeyDown = KeyUp = nullptr;
    KeyPress = nullptr;
    retired_ = true;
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

void Control::raiseClick()
{
    if (Click)
        Click();
}

} // namespace platform::forms
