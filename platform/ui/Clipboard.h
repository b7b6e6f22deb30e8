#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/DataObject.h"
#include "platform/ui/GlobalMemory.h"
#include "platform/ui/Window.h"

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

// The clipboard as a program trades data blocks with it: open it (owner 0
// for none; false while it is open already), take it over with
// EmptyClipboard, put or get the data, close it.
bool OpenClipboard(Hwnd owner);
bool CloseClipboard();
// Clears what the clipboard offers; only while open.
bool EmptyClipboard();
// CF_DIB: a movable block with a packed DIB (see
// gdi::CreateDIBSectionFromPacked), which the clipboard owns from then on.
// CF_BITMAP: a bitmap handle (gdi::HBITMAP), whose pixels are copied at once;
// the bitmap stays the caller's. Other programs are offered either as a
// picture (image/png, image/bmp ...), served by this process while it runs.
// The result is the data, or 0 when it was not taken (closed clipboard,
// other format, unreadable picture), in which case it stays the caller's.
HGLOBAL SetClipboardData(int format, HGLOBAL data);
// CF_DIB only: the clipboard's picture as a packed DIB in a block that the
// clipboard owns until it is closed or emptied. A DIB that this process put
// there comes back as it was put; the picture of another program as a
// 32-bit bottom-up BI_RGB DIB whose fourth bytes hold its alpha. 0 when the
// clipboard is closed or holds no picture.
HGLOBAL GetClipboardData(int format);

} // namespace clipboard

} // namespace platform::ui
