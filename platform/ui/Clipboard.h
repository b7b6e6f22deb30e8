#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/DataObject.h"

#include <string>
#include <vector>

namespace platform::ui {

// The system clipboard of the process's application. Before an application
// exists the clipboard cannot be opened: every call then fails.
namespace clipboard {

// The clipboard can be opened.
bool IsAvailable();
// Whether the clipboard offers that format (ClipboardFormat): CF_BITMAP and
// CF_DIB for a picture, CF_HDROP for a file list, CF_UNICODETEXT for text.
// Metafiles are never offered.
bool GetFormat(int format);
// The clipboard's picture as a new 32-bit bottom-up DIB section with
// straight alpha, owned by the caller; 0 when there is none.
gdi::HBITMAP GetBitmap();
// The local files of the clipboard's file list in their order; false when
// the clipboard cannot be opened (an empty list when it holds none).
bool GetFileList(std::vector<std::string>& files);

} // namespace clipboard

} // namespace platform::ui
