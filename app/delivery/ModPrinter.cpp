/*
 * Switches the application's shared current printer, either straight to a named device or to the
 * one the user picks in the print dialog. Both ways search the installed printers by upper-cased
 * name and select the match in the shared state, where later printing finds it.
 */
#include "app/delivery/ModPrinter.h"

#include "platform/core/VbError.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/Printers.h"

#include <optional>

namespace ModPrinter {

using platform::core::resumeNext;
using platform::print::UCase;

bool SelectPrinterByName(DeliveryState& state, const std::string& name)
{
    const std::string wanted = UCase(name);
    for (const platform::print::PrinterInfo& p : platform::print::Printers())
        if (UCase(p.DeviceName) == wanted) {
            state.Printer.Select(p);
            return true;
        }
    return false;
}

std::string ShowPrinterDialog(DeliveryState& state, int32_t flags)
{
    platform::print::Printer& printer = state.Printer;
    platform::print::PrintDialogRequest request;
    request.DeviceName = printer.DeviceName();
    request.Flags = flags;
    // A printer that cannot report its orientation or duplex mode leaves the request's own
    // default, and the dialog still opens.
    resumeNext([&] { request.Orientation = printer.Orientation(); });
    resumeNext([&] { request.Duplex = printer.Duplex(); });
    const std::optional<platform::print::PrintDialogChoice> choice
        = platform::print::ShowPrintDialog(request);
    // Cancelling returns before the current printer or its settings are touched.
    if (!choice)
        return "";
    const std::string chosen = UCase(choice->DeviceName);
    if (printer.DeviceName() != chosen)
        for (const platform::print::PrinterInfo& p : platform::print::Printers())
            if (UCase(p.DeviceName) == chosen)
                printer.Select(p);
    const platform::print::PrinterSettings& s = choice->Settings;
    // Applied after the selection, so the settings reach the chosen printer. Separate steps let
    // one refused setting pass without losing those after it.
    resumeNext([&] { printer.Copies(s.Copies); });
    resumeNext([&] { printer.Duplex(s.Duplex); });
    resumeNext([&] { printer.Orientation(s.Orientation); });
    resumeNext([&] { printer.PaperSize(s.PaperSize); });
    resumeNext([&] { printer.PrintQuality(s.PrintQuality); });
    resumeNext([&] { printer.ColorMode(s.ColorMode); });
    resumeNext([&] { printer.PaperBin(s.PaperBin); });
    return chosen;
}

} // namespace ModPrinter
