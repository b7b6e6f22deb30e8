/*
 * Converts the OLE side of a control's look (colour numbers, fonts, pictures, pointer and
 * alignment constants) into Qt values. showPointer and paintColors build on these conversions and
 * apply the result to a widget; the other functions change no widget. A colour or picture that
 * cannot be converted falls back to black or the arrow, so callers have no error to handle.
 */
#include "platform/forms/WidgetLook.h"

#include "platform/forms/Constants.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/internal/Cursors.h"
#include "platform/ui/internal/GdiImage.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace platform::forms {

QColor toQColor(uint32_t oleColor)
{
    ole::COLORREF rgb = 0;
    if (ole::OleTranslateColor(oleColor, &rgb) != ole::S_OK)
        rgb = 0;
    // A COLORREF has red in its low byte, while QColor takes red first: 0x00FF8000 becomes red 0,
    // green 128, blue 255.
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
        static_cast<int>((rgb >> 16) & 0xFF));
}

QFont toQFont(const ole::StdFont& font)
{
    QFont f(QString::fromStdString(gdi::installedFace(font.Name())));
    // Qt refuses a pixel size of 0 or less, hence the floor of 1.
    f.setPixelSize(std::max(1, font.pixelHeight()));
    // OLE weights and Qt's share one scale (400 normal, 700 bold), so clamping is enough; a weight
    // of 0 becomes 100.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(font.Weight()), 100, 900)));
    f.setItalic(font.Italic());
    f.setUnderline(font.Underline());
    f.setStrikeOut(font.Strikethrough());
    return f;
}

QCursor toQCursor(int16_t mousePointer, const ole::Picture& icon)
{
    switch (mousePointer) {
    case vbCustom:
        return toQCursor(icon);
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbSizeNESW:
        return Qt::SizeBDiagCursor;
    case vbSizeNS:
        return Qt::SizeVerCursor;
    case vbSizeNWSE:
        return Qt::SizeFDiagCursor;
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbUpArrow:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    case vbArrowQuestion:
        return Qt::WhatsThisCursor;
    case vbSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QCursor toQCursor(const ole::Picture& picture)
{
    if (!ole::hasPicture(picture))
        return Qt::ArrowCursor;
    if (picture->Type() == ole::PICTYPE_ICON)
        return ui::toQCursor(picture->Handle());
    const auto bitmap = gdi::lookup<gdi::BitmapObject>(picture->Handle());
    if (!bitmap)
        return Qt::ArrowCursor;
    // The hot spot is given because QCursor would otherwise put it at the bitmap's centre.
    return QCursor(QPixmap::fromImage(ui::toQImageWithAlpha(*bitmap)), 0, 0);
}

void showPointer(QWidget* widget, int16_t mousePointer, const ole::Picture& icon)
{
    // Unsetting lets the widget inherit its parent's pointer again, which setting an arrow would
    // prevent.
    if (mousePointer == vbDefault)
        widget->unsetCursor();
    else
        widget->setCursor(toQCursor(mousePointer, icon));
}

Qt::Alignment toQAlignment(int16_t alignment)
{
    switch (alignment) {
    case vbRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case vbCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

void paintColors(QWidget* widget, uint32_t back, uint32_t fore, bool fill)
{
    QPalette palette = widget->palette();
    const QColor b = toQColor(back), f = toQColor(fore);
    // Widget classes take their background from different roles, so all three get the colour.
    // Without a colour group, setColor covers the disabled and inactive states too.
    for (QPalette::ColorRole role : { QPalette::Window, QPalette::Base, QPalette::Button })
        palette.setColor(role, b);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, f);
    widget->setPalette(palette);
    widget->setAutoFillBackground(fill);
}

} // namespace platform::forms
