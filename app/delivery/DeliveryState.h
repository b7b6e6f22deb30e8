#pragma once

#include "app/delivery/FtpHandles.h"
#include "app/delivery/MXQueryState.h"
#include "platform/core/Variant.h"
#include "platform/print/Printer.h"

#include <cstdint>

// The delivery channels' process-wide state: the references to other
// programs that the office outputs hold between their steps (Empty when
// none is held), the slide the presentation output pastes on, and the
// current printer, what the MX lookup found, and the FTP control's handles.
struct DeliveryState {
    platform::core::Variant ExcelApp;
    platform::core::Variant WordApp;
    platform::core::Variant MindManagerApp;
    platform::core::Variant PowerPointApp;
    platform::core::Variant PowerPointPresentation;
    platform::core::Variant PowerPointSlideObject;
    // The slide number chosen last; 0 before the first choice.
    int16_t PowerPointSlide = 0;
    // Every print job goes to it: the system's default printer at start,
    // until a selection makes another one current. It is not stored.
    platform::print::Printer Printer;
    // The DNS servers and domains, discovered at the first lookup.
    MXQueryState MXLookup;
    FtpHandles Ftp;
};
