/*
 * Prints a capture on one page of a chosen printer. The printer is selected and set up first, then
 * its page is measured, and from those twips and the print request a pure calculation yields the
 * picture's box, which is painted and the job ended. Sizes that do not fit 32 bits and zero
 * divisors are raised as errors, which the printing routine turns into a message. The shared state
 * is the current printer and the program title, which is changed for the job and set back
 * afterwards.
 */
#include "app/delivery/ModPrint.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/print/Printers.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ModPrint {

namespace {

constexpr double kTwipsPerMillimetre = 1440 / 25.4;
constexpr double kTwipsPerInch = 1440;
// At 96 pixels to the inch a pixel is 1440 / 96 = 15 twips.
constexpr int32_t kPictureTwipsPerPixel = 15;
constexpr char kJobTitle[] = "Screenshot";
constexpr char kProgramTitle[] = "Capsilo 3 SE";

// Whole twips, halves to the even number; beyond 32 bits is an overflow.
int32_t twips(double v)
{
    const double rounded = std::nearbyint(v);
    // Written as a negated range test so that NaN, for which both comparisons are false, also ends
    // as an overflow.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<int32_t>(rounded);
}

// Device pixels to twips: 4960 pixels at 600 dpi give 4960 * 1440 / 600 = 11904. The product is
// formed in double, so a large pixel count cannot overflow before the division.
int32_t deviceTwips(int32_t value, int32_t dpi)
{
    if (dpi <= 0)
        platform::core::raise(platform::core::vbErrDivisionByZero);
    return twips(value * kTwipsPerInch / dpi);
}

} // namespace

PageMetrics GetPrinterMetrics(platform::print::Printer& printer)
{
    using namespace platform::print;
    // The two directions keep separate resolutions, since a printer may have different ones across
    // and down.
    const int32_t dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int32_t dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    return { deviceTwips(printer.GetDeviceCaps(PHYSICALOFFSETX), dpiX),
        deviceTwips(printer.GetDeviceCaps(PHYSICALOFFSETY), dpiY),
        deviceTwips(printer.GetDeviceCaps(PHYSICALWIDTH), dpiX),
        deviceTwips(printer.GetDeviceCaps(PHYSICALHEIGHT), dpiY),
        deviceTwips(printer.GetDeviceCaps(HORZRES), dpiX),
        deviceTwips(printer.GetDeviceCaps(VERTRES), dpiY) };
}

Placement PlacePicture(const PageMetrics& page, double w, double h, const PrintRequest& s)
{
    const double mR = s.PrinterRight * kTwipsPerMillimetre;
    const double mL = s.PrinterLeft * kTwipsPerMillimetre;
    const double mT = s.PrinterTop * kTwipsPerMillimetre;
    const double mB = s.PrinterBottom * kTwipsPerMillimetre;
    // The picture is sized against the printable area less the margins:
    // the paper's size would take it past the paper's far edges.
    const double areaW = page.printW - (mR + mL);
    const double areaH = page.printH - (mT + mB);
    // The height must not be zero; PrintPicture rejects such a picture before it calls this.
    const double r = w / h;
    const bool wider = w > h;
    int32_t W = twips(w);
    int32_t H = twips(h);
    // With size code 0 the orientation decides which side fills its area, and the other follows
    // from the ratio. A picture of 3000 x 1500 on an area 11000 wide becomes 11000 x 5500 with
    // orientation 0.
    if (s.PrintSize == 0) {
        if (s.PrintOrientation == 0) {
            W = twips(areaW);
            H = twips(W / r);
        } else {
            H = twips(areaH);
            W = twips(H * r);
        }
    }
    // Takes in both a fitted picture whose derived side came out too long and an unfitted one
    // larger than the area. The longer side is scaled and the other recomputed from the ratio, so
    // rounding does not add up.
    if (W > areaW || H > areaH) {
        const double f = std::min(areaW / W, areaH / H);
        if (wider) {
            W = twips(W * f);
            H = twips(W / r);
        } else {
            H = twips(H * f);
            W = twips(H * r);
        }
    }
    if (s.PrintSize > 0) {
        // Code 1 means 10 percent and code 91 means 100. The percentage applies to the size left
        // after the shrinking above, not to the picture's original size.
        const int zoom = s.PrintSize + 9;
        if (wider) {
            W = twips(W / 100.0 * zoom);
            H = twips(W / r);
        } else {
            H = twips(H / 100.0 * zoom);
            W = twips(H * r);
        }
    }
    // The position table places the picture with its margins around it in
    // the printable area: x and y are on the paper, from offX and offY at the
    // near edges to the far edges, the centre halfway between.
    const double roomW = page.printW - (W + mL + mR);
    const double roomH = page.printH - (H + mT + mB);
    // Positions 0 to 8 run row by row through a 3 x 3 grid: 4 is column 1, row 1, the centre, and
    // 5 is column 2, row 1, the right edge at half height. A value outside the table falls back to
    // the top left.
    const int column = s.PrintPosition >= 1 && s.PrintPosition <= 8 ? s.PrintPosition % 3 : 0;
    const int row = s.PrintPosition >= 1 && s.PrintPosition <= 8 ? s.PrintPosition / 3 : 0;
    // Column 0, 1 or 2 takes none, half or all of the free room: with 2000 twips free, column 1
    // moves the picture by 1000.
    const int32_t x = twips(page.offX + roomW * column / 2);
    const int32_t y = twips(page.offY + roomH * row / 2);
    // Drawing is relative to the printable area, so the offset is counted
    // once.
    return { twips(x - page.offX + mL), twips(y - page.offY + mT), W, H };
}

void PrintPicture(DeliveryState& state, const platform::ole::Picture& picture, const std::string& PrinterName,
    const PrintRequest& settings)
{
    platform::print::Printer& printer = state.Printer;
    platform::forms::AppObject& app = platform::forms::App();
    // Marks the step reached, for the error message; keep it set ahead of the statement it stands
    // for.
    long line = 10;
    std::optional<platform::print::PrinterSelection> remembered;
    try {
        line = 20;
        // Taken before the selection changes, so that the earlier printer can be restored.
        remembered = printer.Selection();
        // Names must match exactly, letter case included. The search does not stop at a match, so
        // the last of several equal names wins.
        for (const platform::print::PrinterInfo& p : platform::print::Printers())
            if (p.DeviceName == PrinterName)
                printer.Select(p);
        app.Title(kJobTitle);
        const int16_t colourMode = settings.PrintColorMode == 0 ? 2 : settings.PrintColorMode;
        line = 60;
        printer.ColorMode(colourMode);
        line = 80;
        // The request counts orientations from 0, the printer from 1.
        printer.Orientation(static_cast<int16_t>(settings.PrintOrientation + 1));
        line = 120;
        // Measured after the orientation is set, because turning the page swaps its width and
        // height.
        const PageMetrics page = GetPrinterMetrics(printer);
        line = 170;
        if (!platform::ole::hasPicture(picture))
            platform::core::raise(platform::core::vbErrInvalidPicture);
        const double w = double(picture->pixelWidth()) * kPictureTwipsPerPixel;
        const double h = double(picture->pixelHeight()) * kPictureTwipsPerPixel;
        if (h <= 0)
            platform::core::raise(platform::core::vbErrDivisionByZero);
        line = 200;
        const Placement place = PlacePicture(page, w, h, settings);
        line = 970;
        printer.PaintPicture(picture, place.x, place.y, place.W, place.H, 0, 0, w, h);
        line = 1040;
        printer.EndDoc();
    } catch (const platform::core::VbError& e) {
        // The failure may have come before a job existed, so an error from dropping the job is
        // ignored and the first one is still reported.
        platform::core::resumeNext([&] { printer.KillDoc(); });
        app.Title(kProgramTitle);
        platform::ui::MsgBox("Error: " + std::to_string(e.number()) + "\n" + e.description()
                + "\n Line: " + std::to_string(line) + "\nPrintPicture",
            platform::ui::vbOKOnly, app.Title());
        return;
    }
    // The job is already finished here, so a failure to return to the earlier printer is not
    // reported.
    platform::core::resumeNext([&] {
        if (remembered && printer.DeviceName() != remembered->Info.DeviceName)
            printer.Select(*remembered);
    });
    app.Title(kProgramTitle);
}

} // namespace ModPrint
