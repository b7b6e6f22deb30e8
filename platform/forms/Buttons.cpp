/*
 * Wraps Qt's push button, check box and radio button as form controls. A derived constructor
 * creates the widget, the shared base attaches it, and the derived body then connects a Qt signal
 * to raiseClick. The check box and option button use change signals, so a Value set in code raises
 * Click just as the user's click does. Accessors test button() for null and do without the widget
 * then.
 */
#include "platform/forms/Buttons.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace platform::forms {

ButtonControl::ButtonControl(const ControlPlace& place, QAbstractButton* button)
    : Control(place)
{
    setOwnClicks(true);
    // Attached here, before the derived constructor's body runs, because that body already calls
    // button() to connect signals.
    attach(button, true);
    defineColors(0x8000000F, 0x80000012, false);
}

const PropertyTable& ButtonControl::properties() const
{
    using P = PropertyRows<ButtonControl>;
    // Built once on first use and shared by the instances; it extends the base table, so inherited
    // properties stay reachable.
    static const PropertyTable table(withColors(Control::properties()),
        {
            P::value("Caption", &ButtonControl::Caption, &ButtonControl::Caption),
        });
    return table;
}

QAbstractButton* ButtonControl::button() const
{
    // The unchecked cast holds because the constructor accepts nothing but a QAbstractButton.
    return static_cast<QAbstractButton*>(widget());
}

void ButtonControl::Caption(std::string value)
{
    // Kept apart from the widget, so Caption can be read without one.
    caption_ = std::move(value);
    if (QAbstractButton* b = button())
        b->setText(QString::fromStdString(caption_));
    accessibleChanged(AccessibleChange::Name);
}

CommandButton::CommandButton(const ControlPlace& place)
    : ButtonControl(place, new QPushButton(place.container->childArea()))
{
    setPixelGeometry(0, 0, 81, 25);
    QObject::connect(button(), &QAbstractButton::clicked, [this] { raiseClick(); });
}

void CommandButton::Default(bool value)
{
    default_ = value;
    if (auto* b = static_cast<QPushButton*>(button()))
        b->setDefault(value);
}

CheckBox::CheckBox(const ControlPlace& place)
    : ButtonControl(place, new QCheckBox(place.container->childArea()))
{
    setPixelGeometry(0, 0, 97, 17);
    // Qt reports a change of state only, so setting the value the box already has raises no Click.
    QObject::connect(
        static_cast<QCheckBox*>(button()), &QCheckBox::stateChanged, [this](int) { raiseClick(); });
}

const PropertyTable& CheckBox::properties() const
{
    using P = PropertyRows<CheckBox>;
    static const PropertyTable table(ButtonControl::properties(),
        {
            P::value("Value", &CheckBox::Value, &CheckBox::Value),
        });
    return table;
}

int16_t CheckBox::Value() const
{
    auto* b = static_cast<QCheckBox*>(button());
    if (!b)
        return vbUnchecked;
    switch (b->checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::Value(int16_t value)
{
    // 380 is Visual Basic's "Invalid property value". It is raised before the widget is looked at,
    // so a bad value fails even without one.
    if (value < vbUnchecked || value > vbGrayed)
        core::raise(380);
    auto* b = static_cast<QCheckBox*>(button());
    if (!b)
        return;
    // Once grayed, the box stays tristate, and the user's clicks then pass through the gray state
    // too.
    b->setTristate(value == vbGrayed || b->isTristate());
    b->setCheckState(value == vbChecked ? Qt::Checked
            : value == vbGrayed         ? Qt::PartiallyChecked
                                        : Qt::Unchecked);
}

OptionButton::OptionButton(const ControlPlace& place)
    : ButtonControl(place, new QRadioButton(place.container->childArea()))
{
    setPixelGeometry(0, 0, 97, 17);
    QObject::connect(button(), &QAbstractButton::toggled, [this](bool on) {
        // Choosing B while A is on toggles both, A off and B on; Click comes from B alone.
        if (on)
            raiseClick();
    });
}

const PropertyTable& OptionButton::properties() const
{
    using P = PropertyRows<OptionButton>;
    static const PropertyTable table(ButtonControl::properties(),
        {
            P::value("Value", &OptionButton::Value, &OptionButton::Value),
        });
    return table;
}

bool OptionButton::Value() const
{
    QAbstractButton* b = button();
    return b && b->isChecked();
}

void OptionButton::Value(bool value)
{
    if (QAbstractButton* b = button())
        b->setChecked(value);
}

} // namespace platform::forms
