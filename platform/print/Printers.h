#pragma once

#include "platform/print/PrinterSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::print {

// The installed printers, in the system's order. With CAPSILO_PRINTER_FOLDER
// set, the printers are PDF-file printers whose jobs become PDF files in that
// folder (tests; there are no print queues); otherwise the CUPS queues.
std::vector<PrinterInfo> Printers();
// The system's default printer with its default settings; nothing when no
// printer is installed.
std::optional<PrinterSelection> DefaultPrinter();
// The printer's own default settings.
PrinterSettings DefaultSettings(const PrinterInfo& printer);

// The name in upper case, letters beyond ASCII too, as the system compares
// device names without regard to letter case.
std::string UCase(const std::string& name);

// What the PDF-file printers are, for tests that check their pages: each has
// a physical offset of its printable area, and one refuses colour.
inline constexpr char kPdfLaser[] = "PDF Laser";
inline constexpr char kPdfLetter[] = "PDF Letter";
inline constexpr char kPdfMono[] = "PDF Mono";

} // namespace platform::print
