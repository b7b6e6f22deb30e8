/*
 * Shows a caption in a QLabel and, with AutoSize, keeps the control as large as its text needs.
 * Setters store their value, then pass it to the widget if there is one. Whatever changes the room
 * needed, be it caption, wrapping, border or font, ends in fit(), after the widget has the new
 * value, since fit() measures the widget.
 */
#include "platform/forms/Label.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/WidgetLook.h"

#include <QLabel>

namespace platform::forms {

Label::Label(const ControlPlace& place)
    : Control(place)
{
    auto* label = new QLabel(place.container->childArea());
    // By default QLabel guesses the format and could take a caption with angle brackets for rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(toQAlignment(alignment_));
    attach(label, false);
    defineColors(0x8000000F, 0x80000012);
    setPixelGeometry(0, 0, 65, 17);
}

const PropertyTable& Label::properties() const
{
    using P = PropertyRows<Label>;
    static const PropertyTable table(withColors(Control::properties()),
        {
            P::value("Caption", &Label::Caption, &Label::Caption),
            P::value("Alignment", &Label::Alignment, &Label::Alignment),
            P::value("AutoSize", &Label::AutoSize, &Label::AutoSize),
            P::value("WordWrap", &Label::WordWrap, &Label::WordWrap),
            P::value("BackStyle", &Label::BackStyle, &Label::BackStyle),
            P::value("BorderStyle", &Label::BorderStyle, &Label::BorderStyle),
        });
    return table;
}

QLabel* Label::label() const
{
    return static_cast<QLabel*>(widget());
}

void Label::Caption(std::string value)
{
    caption_ = std::move(value);
    if (QLabel* l = label())
        l->setText(QString::fromStdString(caption_));
    fit();
}

void Label::Alignment(int16_t value)
{
    if (value < vbLeftJustify || value > vbCenter)
        core::raise(380);
    alignment_ = value;
    if (QLabel* l = label())
        l->setAlignment(toQAlignment(value));
}

void Label::namesField(const Control& field)
{
    // A label has one buddy: a later call replaces it, and a field without a widget clears it.
    if (QLabel* l = label())
        l->setBuddy(field.widget());
}

void Label::AutoSize(bool value)
{
    autoSize_ = value;
    // Switching it off leaves the last fitted size, as fit() then returns at once.
    fit();
}

void Label::WordWrap(bool value)
{
    wordWrap_ = value;
    if (QLabel* l = label())
        l->setWordWrap(value);
    fit();
}

void Label::BackStyle(int16_t value)
{
    if (value != vbTransparent && value != vbOpaque)
        core::raise(380);
    backStyle_ = value;
    colorsChanged();
}

void Label::BorderStyle(int16_t value)
{
    if (value != 0 && value != 1)
        core::raise(380);
    borderStyle_ = value;
    if (QLabel* l = label())
        l->setFrameStyle(value ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    // The frame takes room of its own, so the size is measured again.
    fit();
}

void Label::fontChanged()
{
    // The base class handles the new font first; only then is the text measured.
    Control::fontChanged();
    fit();
}

void Label::colorsChanged()
{
    if (QLabel* l = label())
        paintColors(l, backColor(), foreColor(), backStyle_ == vbOpaque);
}

void Label::fit()
{
    QLabel* l = label();
    if (!autoSize_ || !l)
        return;
    // Unwrapped text takes width and height from the hint. Wrapped text keeps the control's width
    // and changes only the height: a label 65 wide whose text needs 40 pixels at that width
    // becomes 65 by 40. The top left corner stays in place.
    QSize size = l->sizeHint();
    if (wordWrap_)
        size = QSize(pixelWidth(), l->heightForWidth(pixelWidth()));
    setPixelGeometry(pixelLeft(), pixelTop(), size.width(), size.height());
}

} // namespace platform::forms
