/*
 * Forwards printer listing and default lookups to the one backend of the process, so the answers
 * depend on which backend its first use chose.
 */
#include "platform/print/Printers.h"

#include "platform/print/internal/PrintBackend.h"

#include <QString>

namespace platform::print {

std::vector<PrinterInfo> Printers()
{
    return printBackend().printers();
}

std::optional<PrinterSelection> DefaultPrinter()
{
    const std::optional<PrinterInfo> printer = printBackend().defaultPrinter();
    // Without a default there is no device whose settings could be asked for.
    if (!printer)
        return std::nullopt;
    return PrinterSelection { *printer, DefaultSettings(*printer) };
}

PrinterSettings DefaultSettings(const PrinterInfo& printer)
{
    return printBackend().defaults(printer);
}

std::string UCase(const std::string& name)
{
    return QString::fromStdString(name).toUpper().toStdString();
}

} // namespace platform::print
