#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

struct DeliveryState;
class SlideDialog;

// The output targets a finished capture is handed to: a PDF file, the
// clipboard, and the office and mind-map programs driven by automation.
// Each step that talks to another program is tried once and skipped
// silently when it fails (no such program runs here: every step fails).
namespace ModZiele {

// The picture file into the active worksheet of a running spreadsheet
// program, or of a new workbook in a new one, which is then shown.
void SendToExcel(DeliveryState& state, const std::string& path);
// The picture file and a caption line in the style given into the current
// selection of a running word processor, or of a new blank document.
void SendToWord(DeliveryState& state, const std::string& path, const std::string& captionText,
    const std::string& fontName, int16_t fontSize, int32_t colour);
// The picture on the clipboard (replacing what was there), then pasted onto
// the first slide of a new presentation, or onto the slide the dialog
// chooses in a running program; a dialog closed without a choice pastes
// nothing.
void SendToPowerPoint(DeliveryState& state, SlideDialog& dialog, const platform::ole::Picture& picture);
// A running mind-map program gets a new main topic "Capsilo Pro" with the
// picture whatever the mode, and stays held; a new one inserts by the mode
// (1 to 5, see the insert dialog) and is let go. The first failing step
// ends the call.
void SendToMindManager(DeliveryState& state, int16_t mode, const std::string& path);

// Writes the picture on one page of a PDF file named path & ".pdf" (always
// appended; the caller's variable keeps it): landscape for orientation 1,
// a picture smaller than the page centred at its own size, a larger one
// fitted (20 points of margin upright, 60 across) and centred inside the
// page. show 1 then opens the file with the desktop's program for it.
// Failures reach the caller; a size beyond 16 bits raises 6.
void SendToPdf(std::string& path, const platform::ole::Picture& picture, int32_t orientation, int32_t show);

// Puts the picture (the capture buffer's image) on the clipboard as a
// bitmap, replacing what was there; false when the clipboard is not there
// or did not take it.
bool SendToClipboard(const platform::ole::Picture& image);

} // namespace ModZiele
