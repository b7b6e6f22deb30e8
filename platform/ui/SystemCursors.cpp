#include "platform/ui/SystemCursors.h"

#include "platform/ui/internal/GdiImage.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace platform::ui {

namespace {

// The standard arrow, 32 x 32 with its hot spot at the tip.
gdi::HCURSOR makeArrow()
{
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        const QPolygon arrow({ { 0, 0 }, { 0, 16 }, { 4, 12 }, { 7, 19 }, { 9, 18 }, { 6, 11 }, { 11, 11 } });
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
    }
    return toIcon(image, true);
}

} // namespace

gdi::HCURSOR LoadCursor(uintptr_t module, uintptr_t id)
{
    if (module != 0 || id != IDC_ARROW)
        return 0;
    static const gdi::HCURSOR arrow = makeArrow();
    return arrow;
}

bool SetSystemCursor(gdi::HCURSOR, uint32_t)
{
    return false;
}

} // namespace platform::ui
