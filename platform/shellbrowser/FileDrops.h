#pragma once

#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QMimeData;
class QPoint;

namespace platform::shellbrowser {

// Files dropped on the view: the target folder under the point ("" takes
// no drop) and, at the drop, the files and whether they are copied (Ctrl
// held) rather than moved.
struct FileDropHooks {
    std::function<std::string(const QPoint& viewportPoint)> folderAt;
    std::function<void(const std::vector<std::string>& files, const std::string& folder, bool copy)> dropped;
};
void acceptFileDrops(QAbstractItemView& view, FileDropHooks hooks);

// A drag's data for files: their text/uri-list.
QMimeData* fileDragData(const std::vector<std::string>& files);

// Moves or copies the files into the folder; a file whose name the folder
// holds already, or that lies in it, is left alone, so nothing is
// overwritten. The number of files moved or copied.
int transferFiles(const std::vector<std::string>& files, const std::string& folder, bool copy);

} // namespace platform::shellbrowser
