/*
 * Prepares a QPrinter with the wanted printer and settings, shows Qt's print dialog on it and
 * reads the user's choice back from that same QPrinter. The request's values are laid over the
 * printer's defaults before the dialog opens.
 */
#include "platform/print/PrintDialog.h"

#include "platform/print/Printers.h"
#include "platform/print/internal/PrintBackend.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace platform::print {

namespace {

constexpr int32_t PD_PAGENUMS = 0x2;

} // namespace

std::optional<PrintDialogChoice> ShowPrintDialog(const PrintDialogRequest& request)
{
    // A name not found among the printers is kept with plain settings, so the request can still be
    // shown.
    PrinterSelection preset { { request.DeviceName, "", "" }, {} };
    for (const PrinterInfo& p : Printers())
        if (p.DeviceName == request.DeviceName)
            preset = { p, DefaultSettings(p) };
    // An orientation other than landscape becomes portrait, whereas an invalid duplex code below
    // leaves the default in place.
    if (request.Orientation)
        preset.Settings.Orientation
            = *request.Orientation == vbPRORLandscape ? vbPRORLandscape : vbPRORPortrait;
    if (request.Duplex && validCode(Setting::Duplex, *request.Duplex))
        preset.Settings.Duplex = *request.Duplex;
    if (request.Copies)
        preset.Settings.Copies = std::max<int16_t>(1, *request.Copies);

    QPrinter printer(QPrinter::HighResolution);
    printBackend().configure(printer, preset, false);
    // A range that ends before it starts shrinks to its first page: 5 to 3 is offered as 5 to 5.
    if ((request.Flags & PD_PAGENUMS) && request.FromPage > 0)
        printer.setFromTo(request.FromPage, std::max(request.FromPage, request.ToPage));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (!request.DialogTitle.empty())
        dialog.setWindowTitle(QString::fromStdString(request.DialogTitle));
    if (request.MaxPage > 0)
        dialog.setMinMax(std::max<int16_t>(1, request.MinPage), request.MaxPage);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    PrintDialogChoice choice;
    // Without a native printer name to read, the name set up before the dialog is returned.
    choice.DeviceName = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()
        ? printer.printerName().toStdString()
        : preset.Info.DeviceName;
    choice.Settings = readSettings(printer, preset.Settings);
    choice.FromPage = static_cast<int16_t>(printer.fromPage());
    choice.ToPage = static_cast<int16_t>(printer.toPage());
    return choice;
}

} // namespace platform::print
