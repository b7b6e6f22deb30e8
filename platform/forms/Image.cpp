/*
 * Shows a picture in a widget whose painter reads the control's members at each paint. The setters
 * therefore only store their value and call show(), which adapts the size where needed and asks
 * for a repaint.
 */
#include "platform/forms/Image.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/PaintedWidget.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ui/internal/GdiImage.h"

#include <QPainter>

namespace platform::forms {

Image::Image(const ControlPlace& place)
    : Control(place)
{
    auto painter = [this](QPainter& p, const QSize& size) {
        // Without a picture, or when no bitmap is found for its handle, only the border is
        // painted.
        if (ole::hasPicture(picture_))
            if (auto bitmap = gdi::lookup<gdi::BitmapObject>(picture_->Handle())) {
                const QImage image = ui::toQImageWithAlpha(*bitmap);
                if (stretch_)
                    p.drawImage(QRect(QPoint(0, 0), size), image);
                else
                    p.drawImage(QPoint(0, 0), image);
            }
        if (borderStyle_) {
            p.setPen(Qt::black);
            // The one-pixel outline reaches one pixel beyond the width it is given, so 1 is taken
            // off: at 65 pixels the edges lie at 0 and 64.
            p.drawRect(0, 0, size.width() - 1, size.height() - 1);
        }
    };
    attach(new PaintedWidget(place.container->childArea(), painter, false), false);
    setPixelGeometry(0, 0, 65, 65);
}

const PropertyTable& Image::properties() const
{
    using P = PropertyRows<Image>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("Stretch", &Image::Stretch, &Image::Stretch),
            P::value("BorderStyle", &Image::BorderStyle, &Image::BorderStyle),
        });
    return table;
}

void Image::Picture(ole::Picture picture)
{
    // An empty picture is kept as null, so show() has only the pointer to test.
    picture_ = ole::hasPicture(picture) ? std::move(picture) : nullptr;
    show();
}

void Image::Stretch(bool value)
{
    stretch_ = value;
    show();
}

void Image::BorderStyle(int16_t value)
{
    if (value != 0 && value != 1)
        core::raise(380);
    borderStyle_ = value;
    show();
}

void Image::show()
{
    // The border style serves as the border's width, one more reason to admit only 0 and 1: a
    // picture of 32 by 32 gives 34 by 34 with style 1. Without a picture the control keeps its
    // size.
    if (!stretch_ && picture_)
        setPixelGeometry(pixelLeft(), pixelTop(), picture_->pixelWidth() + 2 * borderStyle_,
            picture_->pixelHeight() + 2 * borderStyle_);
    if (QWidget* w = widget())
        w->update();
}

} // namespace platform::forms
