#pragma once

#include "app/delivery/DeliveryState.h"

#include <cstdint>
#include <string>

// Choosing the current printer: by name, or in the system's print dialog.
namespace ModPrinter {

// Makes the first installed printer whose device name equals name, letter
// case aside, the current one; false, and nothing changes, when none does.
bool SelectPrinterByName(DeliveryState& state, const std::string& name);

// Shows the print dialog preset with the current printer, its orientation
// and duplex mode; returns the chosen device name in upper case and makes
// that printer current with the dialog's settings, skipping those it
// refuses. "" when the user cancels. No printer installed raises 482.
std::string ShowPrinterDialog(DeliveryState& state, int32_t flags);

} // namespace ModPrinter
