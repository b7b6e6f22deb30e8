/*
 * Shows a captioned box as a QGroupBox and keeps caption and border style beside it, so reading
 * them needs no widget. The setters store the value first and pass it on only while a widget
 * exists.
 */
#include "platform/forms/Frame.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"

#include <QGroupBox>

namespace platform::forms {

Frame::Frame(const ControlPlace& place)
    : Control(place)
{
    attach(new QGroupBox(place.container->childArea()), true);
    defineColors(0x8000000F, 0x80000012);
    setPixelGeometry(0, 0, 121, 97);
}

int16_t Frame::containerScaleMode() const
{
    // The frame has no scale of its own: its children are measured in the form's.
    return Parent().ScaleMode();
}

const PropertyTable& Frame::properties() const
{
    using P = PropertyRows<Frame>;
    static const PropertyTable table(withColors(Control::properties()),
        {
            P::value("Caption", &Frame::Caption, &Frame::Caption),
        });
    return table;
}

void Frame::Caption(std::string value)
{
    caption_ = std::move(value);
    if (auto* box = static_cast<QGroupBox*>(widget()))
        box->setTitle(QString::fromStdString(caption_));
}

void Frame::BorderStyle(int16_t value)
{
    // Checked before storing, so a refused value leaves the style unchanged.
    if (value != 0 && value != 1)
        core::raise(380);
    borderStyle_ = value;
    if (auto* box = static_cast<QGroupBox*>(widget()))
        box->setFlat(value == 0);
}

} // namespace platform::forms
