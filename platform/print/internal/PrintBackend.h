#pragma once

#include "platform/print/PrinterSettings.h"

#include <optional>
#include <vector>

class QPrinter;

namespace platform::print {

enum class Setting { Orientation, PaperSize, Copies, PaperBin, ColorMode, Duplex, PrintQuality };

// Where printers come from and where their jobs go: the CUPS queues, or the
// PDF-file printers of tests. Chosen once, by CAPSILO_PRINTER_FOLDER.
class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    virtual std::vector<PrinterInfo> printers() = 0;
    virtual std::optional<PrinterInfo> defaultPrinter() = 0;
    virtual PrinterSettings defaults(const PrinterInfo& printer) = 0;
    // Whether the printer takes that value; the value is one of its codes.
    virtual bool accepts(const PrinterInfo& printer, Setting setting, int16_t value) = 0;
    // Points the printer at the selection's device with its settings; for a
    // job, at its output too.
    virtual void configure(QPrinter& printer, const PrinterSelection& selection, bool forJob) = 0;
    // Whether an ended job's output was written whole: Qt's printer ends a
    // job as done though a write failed (a full disk).
    virtual bool complete(const QPrinter& printer) = 0;
    // Removes what an abandoned job left.
    virtual void discard(const QPrinter& printer) = 0;
};

PrintBackend& printBackend();

// What both backends do: the value is a code that exists, and the
// settings as Qt's printer takes them.
bool validCode(Setting setting, int16_t value);
void applySettings(QPrinter& printer, const PrinterSettings& settings);
// The settings the printer holds, as codes; what Qt's printer does not say
// is taken from base.
PrinterSettings readSettings(const QPrinter& printer, const PrinterSettings& base);

} // namespace platform::print
