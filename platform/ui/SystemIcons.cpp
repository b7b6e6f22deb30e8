#include "platform/ui/SystemIcons.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "platform/ui/Application.h"
#include "platform/ui/internal/GdiImage.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

namespace platform::ui {

gdi::HICON LoadCommonControlsIcon(int number, bool large)
{
    if (number < 1 || number > 3 || !applicationRunning())
        return 0;
    static constexpr QStyle::StandardPixmap kIcons[]
        = { QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical };
    const int size = large ? 32 : 16;
    const QImage image = QApplication::style()
                             ->standardIcon(kIcons[number - 1])
                             .pixmap(size, size)
                             .toImage()
                             .scaled(size, size);
    const gdi::HBITMAP color = toDibSection(image);
    if (!color)
        return 0;
    const gdi::HBITMAP mask = gdi::CreateBitmap(size, size, 1, 1, nullptr);
    gdi::ICONINFO icon;
    icon.hbmMask = mask;
    icon.hbmColor = color;
    const gdi::HICON handle = gdi::CreateIconIndirect(&icon);
    gdi::DeleteObject(mask);
    gdi::DeleteObject(color);
    return handle;
}

} // namespace platform::ui
