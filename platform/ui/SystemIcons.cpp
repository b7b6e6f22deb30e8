/*
 * Takes the icons from the current Qt style's message box pictures and converts them to icon
 * handles.
 */
#include "platform/ui/SystemIcons.h"

#include "platform/ui/Application.h"
#include "platform/ui/internal/GdiImage.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

namespace platform::ui {

gdi::HICON LoadCommonControlsIcon(int number, bool large)
{
    // The range check also guards the table index: number 3 reads kIcons[2].
    if (number < 1 || number > 3 || !applicationRunning())
        return 0;
    static constexpr QStyle::StandardPixmap kIcons[]
        = { QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical };
    const int size = large ? 32 : 16;
    // pixmap() may return another size than asked for, so the final scaling enforces it.
    const QImage image = QApplication::style()
                             ->standardIcon(kIcons[number - 1])
                             .pixmap(size, size)
                             .toImage()
                             .scaled(size, size);
    return toIcon(image);
}

} // namespace platform::ui
