/*
 * Turns icon handles into Qt icons, loads icon files and sets the icons of the application and of
 * single windows. Both setters keep a big and a small handle, the application's in a static array
 * and a window's in properties of its widget, and build a new QIcon from the pair at each change.
 * The handles are stored as given and never destroyed here.
 */
#include "platform/ui/WindowIcons.h"

#include "platform/core/ProgramInfo.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/internal/GdiImage.h"
#include "platform/ui/internal/WindowIcon.h"
#include "platform/ui/internal/WindowTable.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QVariant>
#include <QWidget>

#include <map>
#include <string>
#include <tuple>

namespace platform::ui {

QImage imageOfIcon(gdi::HICON icon)
{
    gdi::ICONINFO info;
    if (!icon || !gdi::GetIconInfo(icon, &info))
        return {};
    QImage image;
    if (auto bitmap = gdi::lookup<gdi::BitmapObject>(info.hbmColor))
        image = toQImageWithAlpha(*bitmap);
    // Both bitmaps are deleted even when the colour one was not found, or each conversion would
    // leave two handles behind.
    gdi::DeleteObject(info.hbmColor);
    gdi::DeleteObject(info.hbmMask);
    return image;
}

namespace {

// Resource names are plain names: nothing that leaves the res folder.
bool plainName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "."
        && name != "..";
}

QIcon windowIconOf(gdi::HICON big, gdi::HICON small)
{
    QIcon icon;
    // A handle that yields no image adds nothing, so two zeros give a null QIcon; a window set to
    // that falls back to the application's icon.
    for (const gdi::HICON handle : { big, small })
        if (const QImage image = imageOfIcon(handle); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

gdi::HICON& applicationIcon(int kind)
{
    static gdi::HICON icons[2] = {};
    return icons[kind == ICON_BIG ? 1 : 0];
}

const char* propertyName(int kind)
{
    return kind == ICON_BIG ? "capsiloBigIcon" : "capsiloSmallIcon";
}

gdi::HICON storedIcon(const QWidget& w, int kind)
{
    // A property never set reads as 0, the same as no icon.
    return static_cast<gdi::HICON>(w.property(propertyName(kind)).toULongLong());
}

} // namespace

int GetIconMetric(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    default:
        return 0;
    }
}

gdi::HICON LoadImage(std::string_view name, uint32_t type, int cx, int cy, uint32_t flags)
{
    if (type != IMAGE_ICON || !plainName(name) || cx <= 0 || cy <= 0 || !applicationRunning())
        return 0;
    using Key = std::tuple<std::string, int, int>;
    static std::map<Key, gdi::HICON> shared;
    const Key key { std::string(name), cx, cy };
    // Only icons that were made get into the map, so a name that failed is looked up on disk again
    // at the next call.
    if (flags & LR_SHARED)
        if (auto it = shared.find(key); it != shared.end())
            return it->second;
    const QIcon group(QString::fromStdString(core::programFolder() + "/res/" + std::string(name) + ".ico"));
    if (group.isNull())
        return 0;
    // QIcon does not enlarge: with 32 x 32 as the largest image, a request for 48 x 48 gives 32 x
    // 32, and the scaling brings it to the exact size.
    const QImage image = group.pixmap(QSize(cx, cy))
                             .toImage()
                             .scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const gdi::HICON icon = image.isNull() ? 0 : toIcon(image);
    if (icon && (flags & LR_SHARED))
        shared[key] = icon;
    return icon;
}

gdi::HICON SetApplicationIcon(int kind, gdi::HICON icon)
{
    gdi::HICON& slot = applicationIcon(kind);
    const gdi::HICON previous = slot;
    slot = icon;
    // Without a QApplication the handle is only stored; a later call made with one applies both
    // slots.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setWindowIcon(windowIconOf(applicationIcon(ICON_BIG), applicationIcon(ICON_SMALL)));
    return previous;
}

LRESULT setWindowIconMessage(Hwnd hwnd, WPARAM kind, LPARAM icon)
{
    QWidget* w = widgetOf(hwnd);
    if (!w || !w->isWindow())
        return 0;
    // Any kind other than ICON_BIG counts as the small icon.
    const int which = kind == ICON_BIG ? ICON_BIG : ICON_SMALL;
    const gdi::HICON previous = storedIcon(*w, which);
    w->setProperty(propertyName(which), QVariant::fromValue<qulonglong>(static_cast<gdi::HICON>(icon)));
    w->setWindowIcon(windowIconOf(storedIcon(*w, ICON_BIG), storedIcon(*w, ICON_SMALL)));
    return static_cast<LRESULT>(previous);
}

} // namespace platform::ui
