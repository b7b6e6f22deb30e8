#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QIcon;
class QImage;

namespace platform::ribbon {

// The icons of the commands, by command id: every control with that id (or
// with that icon id) shows the icon. A later icon for an id replaces the
// earlier one. The image state argument is taken and not used: every
// control shows its one icon in every state.
class IconStore {
public:
    explicit IconStore(std::function<void()> changed);
    ~IconStore();

    // A picture file (PNG, BMP, JPEG, GIF, ICO); false, and the id keeps its
    // icon, when the file holds no picture.
    bool LoadPictureFile(const std::string& path, int32_t commandId, int32_t imageState = 0);
    // An icon file with all its sizes; false as above.
    bool LoadIconFile(const std::string& path, int32_t commandId, int32_t imageState = 0);
    // A copy of the pixels of a bitmap or icon handle, with their alpha;
    // false for a handle that is neither.
    bool AddPictureHandle(gdi::HGDIOBJ handle, int32_t commandId, int32_t imageState = 0);

    // A strip of equal pictures side by side, the first for the first id and
    // so on; a single id takes the whole picture. False as above.
    bool LoadPicture(const std::string& path, const std::vector<int32_t>& commandIds, int32_t imageState = 0);
    // Pixels of this OLE colour in pictures loaded afterwards are transparent.
    void MaskColor(int32_t oleColor) { mask_ = oleColor; }

    bool Has(int32_t commandId) const;
    // Platform only: the icon of the id, or null.
    const QIcon* icon(int32_t commandId) const;

private:
    QImage masked(QImage image) const;
    bool store(int32_t commandId, QIcon icon);

    std::function<void()> changed_;
    std::map<int32_t, std::unique_ptr<QIcon>> icons_;
    std::optional<int32_t> mask_;
};

} // namespace platform::ribbon
