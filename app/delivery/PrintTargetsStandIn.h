#pragma once

#include "app/delivery/PrintTargets.h"
#include "app/delivery/PrinterObjectStandIn.h"

#include <optional>
#include <string>
#include <vector>

// Until printing is there: the printouts and dialogs are recorded, the print
// options window closes at once with its answer (none: cancelled), the
// printer dialog answers as told and one printer, "Recorded", exists.
class RecordedPrintTargets : public PrintTargets {
public:
    static constexpr char kPrinterName[] = "Recorded";

    void PrintPicture(
        const platform::ole::Picture&, const std::string& printerName, const PrintRequest& request) override
    {
        log->push_back("PrintPicture " + printerName + " " + request.captionText + " copies "
            + std::to_string(request.copies) + (request.printCaption ? " with caption" : ""));
    }
    void ShowPrintOptions(int16_t& optionValue) override
    {
        log->push_back("FrmPrint.Show");
        if (optionAnswer)
            optionValue = *optionAnswer;
    }
    bool PrintOptionsOpen() const override { return false; }
    std::string ShowPrinterDialog() override
    {
        log->push_back("ShowPrinterDialog");
        return dialogAnswer;
    }
    bool SelectPrinterByName(const std::string& name) override
    {
        return !name.empty() && name == kPrinterName;
    }
    PrinterObject& Printer() override { return printer; }

    std::optional<int16_t> optionAnswer;
    std::string dialogAnswer = kPrinterName;
    RecordedPrinter printer;
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
};
