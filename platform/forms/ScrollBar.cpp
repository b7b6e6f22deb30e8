/*
 * Keeps value, range and steps in its own fields and pushes them to a QScrollBar through apply(),
 * while the user's moves come back through the valueChanged handler. The applying_ flag keeps the
 * two directions apart. Qt needs an ascending range, so when Min lies above Max positions are
 * mirrored both ways.
 */
#include "platform/forms/ScrollBar.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"

#include <QScrollBar>

#include <algorithm>

namespace platform::forms {

ScrollBar::ScrollBar(const ControlPlace& place, bool horizontal)
    : Control(place)
{
    auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, place.container->childArea());
    attach(bar, true);
    setPixelGeometry(0, 0, horizontal ? 121 : 17, horizontal ? 17 : 121);
    apply();
    QObject::connect(bar, &QScrollBar::valueChanged, [this](int v) {
        // Setting range and value in apply() emits this signal at once; without the check a
        // passing position could overwrite value_, and Value would raise Change twice.
        if (applying_)
            return;
        // With Min 100 and Max 0, a bar position of 30 means the value 70; apply() turns 70 back
        // into 30.
        value_ = static_cast<int16_t>(min_ <= max_ ? v : min_ + max_ - v);
        if (Change)
            Change();
    });
    QObject::connect(bar, &QScrollBar::sliderMoved, [this](int) {
        if (Scroll)
            Scroll();
    });
}

const PropertyTable& ScrollBar::properties() const
{
    using P = PropertyRows<ScrollBar>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("Value", &ScrollBar::Value, &ScrollBar::Value),
            P::value("Min", &ScrollBar::Min, &ScrollBar::Min),
            P::value("Max", &ScrollBar::Max, &ScrollBar::Max),
        });
    return table;
}

void ScrollBar::apply()
{
    auto* bar = static_cast<QScrollBar*>(widget());
    if (!bar)
        return;
    applying_ = true;
    const bool reversed = min_ > max_;
    // The range goes first because setValue clamps to the range in force.
    bar->setRange(std::min(min_, max_), std::max(min_, max_));
    bar->setSingleStep(smallChange_);
    bar->setPageStep(largeChange_);
    bar->setValue(reversed ? min_ + max_ - value_ : value_);
    applying_ = false;
}

void ScrollBar::Value(int16_t value)
{
    if (value < std::min(min_, max_) || value > std::max(min_, max_))
        core::raise(380);
    // Compared before the field is overwritten; Change comes last, so its handler reads the new
    // value.
    const bool changed = value != value_;
    value_ = value;
    apply();
    if (changed && Change)
        Change();
}

void ScrollBar::Min(int16_t value)
{
    min_ = value;
    // The bounds are sorted because the new Min may pass Max: with Max 100 and value 50, Min 200
    // gives the range 100 to 200 and the value 100.
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    apply();
}

void ScrollBar::Max(int16_t value)
{
    max_ = value;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    apply();
}

void ScrollBar::SmallChange(int16_t value)
{
    if (value < 1)
        core::raise(380);
    smallChange_ = value;
    apply();
}

void ScrollBar::LargeChange(int16_t value)
{
    if (value < 1)
        core::raise(380);
    largeChange_ = value;
    apply();
}

void ScrollBar::retire()
{
    // The handlers are dropped first, so nothing the base class does while retiring can call them.
    Change = nullptr;
    Scroll = nullptr;
    Control::retire();
}

} // namespace platform::forms
