/*
 * Makes a Qt icon from a picture's bitmap, keeping alpha; an empty picture, or a handle that finds
 * no bitmap object, gives a null icon.
 */
#include "platform/forms/PictureIcon.h"

#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ui/internal/GdiImage.h"

#include <QPixmap>

namespace platform::forms {

QIcon pictureIcon(const ole::Picture& picture)
{
    if (!ole::hasPicture(picture))
        return {};
    if (auto bitmap = gdi::lookup<gdi::BitmapObject>(picture->Handle()))
        return QIcon(QPixmap::fromImage(ui::toQImageWithAlpha(*bitmap)));
    return {};
}

} // namespace platform::forms
