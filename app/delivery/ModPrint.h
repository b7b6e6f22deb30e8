#pragma once

#include "app/delivery/DeliveryState.h"
#include "app/delivery/PrintTargets.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// A capture printed on the profile's printer, and the page geometry it is
// placed by.
namespace ModPrint {

// The current printer's page, in twips: the printable area's offset from
// the paper's top-left edge, the paper's size and the printable area's.
struct PageMetrics {
    int32_t offX = 0, offY = 0;
    int32_t pageW = 0, pageH = 0;
    int32_t printW = 0, printH = 0;
};

PageMetrics GetPrinterMetrics(platform::print::Printer& printer);

// Where the picture lands on the page, in twips of the printable area: the
// picture's box, the margins outside it.
struct Placement {
    int32_t x = 0, y = 0, W = 0, H = 0;
};

// The picture's size w x h (twips) sized and placed on the page: fitted
// (sizeCode 0) or scaled to sizeCode + 9 percent, kept inside the printable
// area less the margins, ratio kept; placed with its margins by position in
// the printable area, so that no part of it is beyond the paper's edge.
Placement PlacePicture(const PageMetrics& page, double w, double h, const PrintRequest& settings);

// Prints the picture once on the printer whose device name is PrinterName
// (the current one when none has it) with the settings, in a job named
// "Screenshot". A failure ends the print with a message naming its number,
// description and statement; the program's title is "Capsilo 3 SE" again
// in every case, and the printer it chose stays current after a failure.
void PrintPicture(DeliveryState& state, const platform::ole::Picture& picture, const std::string& PrinterName,
    const PrintRequest& settings);

} // namespace ModPrint
