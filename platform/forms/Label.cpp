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
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(toQAlignment(alignment_));
    attach(label, false);
    defineColors(0x8000000F, 0x80000012);
    setPixelGeometry(0, 0, 65, 17);
    defineProperty(
        "Caption", [this] { return core::Variant(Caption()); },
        [this](const core::Variant& v) { Caption(core::CStr(v)); });
    defineProperty(
        "Alignment", [this] { return core::Variant(Alignment()); },
        [this](const core::Variant& v) { Alignment(core::CInt(v)); });
    defineProperty(
        "AutoSize", [this] { return core::Variant(AutoSize()); },
        [this](const core::Variant& v) { AutoSize(core::CBool(v)); });
    defineProperty(
        "WordWrap", [this] { return core::Variant(WordWrap()); },
        [this](const core::Variant& v) { WordWrap(core::CBool(v)); });
    defineProperty(
        "BackStyle", [this] { return core::Variant(BackStyle()); },
        [this](const core::Variant& v) { BackStyle(core::CInt(v)); });
    defineProperty(
        "BorderStyle", [this] { return core::Variant(BorderStyle()); },
        [this](const core::Variant& v) { BorderStyle(core::CInt(v)); });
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

void Label::AutoSize(bool value)
{
    autoSize_ = value;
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
    fit();
}

void Label::fontChanged()
{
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
    QSize size = l->sizeHint();
    if (wordWrap_)
        size = QSize(pixelWidth(), l->heightForWidth(pixelWidth()));
    setPixelGeometry(pixelLeft(), pixelTop(), size.width(), size.height());
}

} // namespace platform::forms
