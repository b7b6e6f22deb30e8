#pragma once

#include "app/delivery/PrinterObject.h"

#include <cstdint>
#include <string>

// What a capture's printout is given: the profile's print settings, margins
// in millimetres.
struct PrintRequest {
    int16_t PrintPosition = 0;
    int16_t PrintOrientation = 0;
    double PrinterTop = 0, PrinterRight = 0, PrinterBottom = 0, PrinterLeft = 0;
    int16_t PrintSize = 0;
    int16_t PrintColorMode = 0;
};

// The printing channel: the profile's printout, the print options window,
// the printer dialog and the current printer.
class PrintTargets {
public:
    virtual ~PrintTargets() = default;
    // Prints the picture on the printer named printerName.
    virtual void PrintPicture(
        const platform::ole::Picture& picture, const std::string& printerName, const PrintRequest& request)
        = 0;
    // FrmPrint, modeless: true while it is open; its OK writes the index
    // chosen (0 fit to page, 1 fit to the page's width) into optionValue.
    virtual void ShowPrintOptions(int16_t& optionValue) = 0;
    virtual bool PrintOptionsOpen() const = 0;
    // The system's printer dialog: the device name chosen, "" for cancel.
    virtual std::string ShowPrinterDialog() = 0;
    // Makes that printer the current one; false when none has the name.
    virtual bool SelectPrinterByName(const std::string& name) = 0;
    virtual PrinterObject& Printer() = 0;
};
