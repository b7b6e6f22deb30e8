#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The output targets that take a picture object: a PDF file and the clipboard.
namespace ModZiele {

// Writes the picture on one page of a PDF file named path & ".pdf" (always
// appended; the caller's variable keeps it): landscape for orientation 1,
// a picture smaller than the page centred at its own size, a larger one
// fitted (20 points of margin upright, 60 across). show 1 then opens the
// file with the desktop's program for it. Failures reach the caller; a size
// beyond 16 bits raises 6.
void SendToPdf(std::string& path, const platform::ole::Picture& picture, int32_t orientation, int32_t show);

// Puts the picture on the clipboard as a 32-bit picture; false when the
// clipboard is not there or did not take it.
bool SendToClipboard(const platform::ole::Picture& picture);

} // namespace ModZiele
