#pragma once

#include "platform/print/PrinterSettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::print {

// What the system's print dialog starts with: the printer shown and the
// settings marked valid in its device mode; the rest are the printer's own.
struct PrintDialogRequest {
    std::string DeviceName;
    std::optional<int16_t> Orientation;
    std::optional<int16_t> Duplex;
    std::optional<int16_t> Copies;
    int32_t Flags = 0;
    std::string DialogTitle;
    // A page range to offer; MaxPage 0 offers none.
    int16_t MinPage = 0, MaxPage = 0, FromPage = 0, ToPage = 0;
};

// What the dialog hands back when it is confirmed: the printer chosen, its
// device mode's settings and the page range.
struct PrintDialogChoice {
    std::string DeviceName;
    PrinterSettings Settings;
    int16_t FromPage = 0, ToPage = 0;
};

// Shows the print dialog, modal over the active window; nothing when the
// user cancels it. The PDF-file printers are not the dialog's own: chosen
// as a file, the printer shown stays the one chosen.
std::optional<PrintDialogChoice> ShowPrintDialog(const PrintDialogRequest& request);

} // namespace platform::print
