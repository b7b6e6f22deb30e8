/*
 * Joins the print modules, the options window and the printer object behind the PrintTargets
 * interface; the modules and the printer object work on the same DeliveryState, the options window
 * on the FoundationState.
 */
#pragma once

#include "app/delivery/CurrentPrinter.h"
#include "app/delivery/DeliveryState.h"
#include "app/delivery/FrmPrint.h"
#include "app/delivery/ModPrint.h"
#include "app/delivery/ModPrinter.h"
#include "app/delivery/PrintTargets.h"

// The program's printing channel: the profile's printout, the print options
// window and the print dialog, all on the current printer.
class PrinterChannel final : public PrintTargets {
public:
    PrinterChannel(DeliveryState& state, FoundationState& foundation)
        : state_(state)
        , options_(foundation)
        , printer_(state)
    {
    }

    void PrintPicture(const platform::ole::Picture& picture, const std::string& printerName,
        const PrintRequest& request) override
    {
        ModPrint::PrintPicture(state_, picture, printerName, request);
    }
    // The window is modeless and its OK writes the choice later, so optionValue has to stay alive
    // until the window is closed.
    void ShowPrintOptions(int16_t& optionValue) override { options_.Open(optionValue); }
    bool PrintOptionsOpen() const override { return options_.ShowPrinterOptions; }
    std::string ShowPrinterDialog() override { return ModPrinter::ShowPrinterDialog(state_, 0); }
    bool SelectPrinterByName(const std::string& name) override
    {
        return ModPrinter::SelectPrinterByName(state_, name);
    }
    PrinterObject& Printer() override { return printer_; }

    FrmPrint& Options() { return options_; }

private:
    // Only referred to, so the state has to outlive the channel.
    DeliveryState& state_;
    FrmPrint options_;
    CurrentPrinter printer_;
};
