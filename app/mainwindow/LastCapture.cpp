/*
 * Carries out the commands on the last capture, using the host for the picture, the file name and
 * the printer. Printing is the long one: it waits for the options window, lets a printer be
 * chosen, then paints the picture centred, fitted or in strips. The other commands hand over to
 * ModOutput or the shell. Printing and saving need a picture in the buffer, mailing needs a
 * written file.
 */
#include "app/mainwindow/LastCapture.h"

#include "app/profiles/run/CaptureOutputHost.h"
#include "app/profiles/run/ModOutput.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Units.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/Application.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/PumpingWait.h"

#include <cmath>

namespace {

constexpr int32_t kPrintTwipsPerPixel = platform::forms::kTwipsPerPixel;
constexpr int32_t kSourceCopy = 0xCC0020;
constexpr int32_t kStripMargin = 100;
constexpr char kJobTitle[] = "Screenshot";
constexpr char kProgramTitle[] = "Capsilo 3 SE";

// The values PrinterOptionValue takes; another value prints no picture that is larger than the
// page.
enum PrintOption : int16_t { FitToPage = 0, FitToPageWidth = 1 };

// Whole twips, halves to the even number.
int32_t twips(double v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

// A picture object without a handle counts as no capture too.
bool hasCapture(const CaptureOutputHost& host)
{
    const platform::ole::Picture picture = host.CapturedPicture();
    return picture && picture->Handle() != 0;
}

} // namespace

void LastCapture::PrintLastCapture()
{
    // A second request while the print options are open is that one.
    const platform::ui::WaitGuard asking(printing_);
    if (!asking.entered() || !hasCapture(host_))
        return;
    PrintTargets& printing = host_.Printing();
    printing.ShowPrintOptions(PrinterOptionValue);
    if (!platform::ui::DoEventsWhile([&printing] { return printing.PrintOptionsOpen(); }))
        return;
    if (!printing.SelectPrinterByName(printing.ShowPrinterDialog()))
        return;
    PrinterObject& printer = printing.Printer();
    platform::forms::App().Title(kJobTitle);
    // Fetched again after the dialogs, so it is the buffer's picture at this moment.
    const platform::ole::Picture picture = host_.CapturedPicture();
    const int32_t W = picture->pixelWidth() * kPrintTwipsPerPixel;
    const int32_t H = picture->pixelHeight() * kPrintTwipsPerPixel;
    const int32_t PW = printer.ScaleWidth();
    const int32_t PH = printer.ScaleHeight();
    // Both sides must be strictly smaller; a picture exactly as wide as the page goes by the
    // option.
    if (PW > W && PH > H) {
        printer.PaintPicture(
            picture, twips((PW - W) / 2.0), twips((PH - H) / 2.0), W, H, 0, 0, W, H, kSourceCopy);
    } else if (PrinterOptionValue == FitToPage) {
        // Doubles keep the products from overflowing 32 bits. A 16000 by 9000 picture on a page
        // 11000 wide becomes 11000 by 6187.5.
        double w = PW, h = PH;
        if (H > W)
            w = double(PH) * W / H;
        else if (H < W)
            h = double(PW) * H / W;
        printer.PaintPicture(
            picture, twips((PW - w) / 2), twips((PH - h) / 2), twips(w), twips(h), 0, 0, W, H, kSourceCopy);
    } else if (PrinterOptionValue == FitToPageWidth && PH > 0) {
        // A page height of 0 is excluded above because Y would never advance. With H 40000 and PH
        // 16000 the strips start at 0, 16000 and 32000.
        for (int32_t Y = 0; Y < H; Y += PH) {
            // A print request handled here is turned away, as the guard is still held.
            platform::ui::DoEvents();
            printer.PaintPicture(picture, kStripMargin, kStripMargin, PW, PH, 0, Y, W, PH, kSourceCopy);
            // No empty page after the last strip.
            if (Y + PH < H)
                printer.NewPage();
        }
    }
    printer.EndDoc();
    platform::forms::App().Title(kProgramTitle);
}

void LastCapture::SaveLastCaptureAs()
{
    if (hasCapture(host_))
        ModOutput::SaveCaptureAs(host_);
}

void LastCapture::ShowLastCaptureInViewer()
{
    platform::shell::ShellExecute("Open", host_.State.LastCapturedFile);
}

void LastCapture::LastCaptureToEditor()
{
    ModOutput::CaptureToEditor(host_);
}

void LastCapture::MailLastCapture()
{
    // Tests the file name rather than the picture, since the file is what gets mailed.
    if (!host_.State.LastCapturedFile.empty())
        ModOutput::MailCapture(host_, host_.State.LastCapturedFile);
}
