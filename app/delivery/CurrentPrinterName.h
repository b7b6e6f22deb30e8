#pragma once

#include "app/delivery/DeliveryState.h"
#include "app/profiles/DefaultPrinter.h"

// The current printer's device name, as the profiles name their printer.
class CurrentPrinterName final : public DefaultPrinter {
public:
    explicit CurrentPrinterName(DeliveryState& state)
        : state_(state)
    {
    }
    std::optional<std::string> DeviceName() override
    {
        return state_.Printer.Installed() ? state_.Printer.DeviceName() : std::string();
    }

private:
    DeliveryState& state_;
};
