#pragma once

#include "app/delivery/PrintTargets.h"
#include "tests/support/RecordedPrinter.h"

#include <optional>
#include <string>
#include <vector>

// The printing channel recorded: the printouts and dialogs are logged, the
// print options window closes at once with its answer (none: cancelled),
// the printer dialog answers as told and one printer, "Recorded", exists.
class RecordedPrintTargets : public PrintTargets {
public:
    static constexpr char kPrinterName[] = "Recorded";

    void PrintPicture(
        const platform::ole::Picture&, const std::string& printerName, const PrintRequest& request) override
    {
        log->push_back("PrintPicture " + printerName + " position " + std::to_string(request.PrintPosition)
            + " size " + std::to_string(request.PrintSize) + " colour "
            + std::to_string(request.PrintColorMode));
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
