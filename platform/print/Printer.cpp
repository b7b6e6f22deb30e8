/*
 * Prints through a QPainter on a QPrinter, turning positions in twips into device pixels. The
 * selected printer and its settings are kept apart from the running document: the first drawing
 * call or NewPage opens a job from the selection, and EndDoc or KillDoc closes it. Settings
 * changed while a job is open therefore count from the next job on. Line, Print and NewPage move a
 * shared current position. Page measures come from a separate QPrinter, so asking for them does
 * not start a document.
 */
#include "platform/print/Printer.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/print/Printers.h"
#include "platform/print/internal/PrintBackend.h"
#include "platform/ui/internal/GdiImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <cmath>

namespace platform::print {

namespace {

constexpr double kTwipsPerInch = 1440;
// One pixel at 96 dots per inch is 1440 / 96 = 15 twips.
constexpr double kPictureTwipsPerPixel = 15;

[[noreturn]] void printerError()
{
    core::raise(vbErrPrinter, "", "Printer error");
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t whole(double v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace

// The device context's page geometry in device pixels.
struct Printer::Geometry {
    int32_t dpiX = 0, dpiY = 0;
    int32_t paperW = 0, paperH = 0;
    int32_t offX = 0, offY = 0;
    int32_t pageW = 0, pageH = 0;
};

struct Printer::Job {
    QPrinter device { QPrinter::HighResolution };
    // Declared after device so that it is destroyed first; a painter must not outlive the device
    // it paints on.
    QPainter painter;
    // Device pixels per twip.
    double sx = 1, sy = 1;
    int32_t page = 1;
};

Printer::Printer()
    : selection_(DefaultPrinter())
{
}

Printer::~Printer()
{
    if (job_)
        job_->painter.end();
}

// When there is no default printer, the error comes here at first use, not from the constructor.
const PrinterSelection& Printer::Selection() const
{
    if (!selection_)
        printerError();
    return *selection_;
}

void Printer::Select(const PrinterSelection& selection)
{
    selection_ = selection;
}

void Printer::Select(const PrinterInfo& printer)
{
    selection_ = PrinterSelection { printer, DefaultSettings(printer) };
}

void Printer::change(int setting, int16_t PrinterSettings::*field, int16_t value)
{
    // Raises an error when no printer is selected, so the write through selection_ below has a
    // value to go to. A refused value leaves the old setting as it was.
    const PrinterSelection& current = Selection();
    const auto which = static_cast<Setting>(setting);
    if (!validCode(which, value) || !printBackend().accepts(current.Info, which, value))
        core::raise(vbErrInvalidProperty, "", "Invalid property value");
    selection_->Settings.*field = value;
}

void Printer::Orientation(int16_t value)
{
    change(int(Setting::Orientation), &PrinterSettings::Orientation, value);
}
void Printer::PaperSize(int16_t value)
{
    change(int(Setting::PaperSize), &PrinterSettings::PaperSize, value);
}
void Printer::Copies(int16_t value)
{
    change(int(Setting::Copies), &PrinterSettings::Copies, value);
}
void Printer::PaperBin(int16_t value)
{
    change(int(Setting::PaperBin), &PrinterSettings::PaperBin, value);
}
void Printer::ColorMode(int16_t value)
{
    change(int(Setting::ColorMode), &PrinterSettings::ColorMode, value);
}
void Printer::Duplex(int16_t value)
{
    change(int(Setting::Duplex), &PrinterSettings::Duplex, value);
}
void Printer::PrintQuality(int16_t value)
{
    change(int(Setting::PrintQuality), &PrinterSettings::PrintQuality, value);
}

Printer::Geometry Printer::geometry() const
{
    const PrinterSelection& selection = Selection();
    // The cache is keyed by the whole selection, so a changed printer or setting misses it and no
    // setter has to clear it.
    if (geometry_ && geometry_->first == selection)
        return geometry_->second;
    QPrinter device(QPrinter::HighResolution);
    printBackend().configure(device, selection, false);
    const int dpi = device.resolution();
    const QPageLayout layout = device.pageLayout();
    // The full rectangle is the paper and the paint rectangle its printable part, whose x and y
    // are the physical offsets.
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect page = layout.paintRectPixels(dpi);
    const Geometry g { dpi, dpi, paper.width(), paper.height(), page.x(), page.y(), page.width(),
        page.height() };
    geometry_ = std::make_unique<std::pair<PrinterSelection, Geometry>>(selection, g);
    return g;
}

int32_t Printer::GetDeviceCaps(int32_t index) const
{
    const Geometry g = geometry();
    switch (index) {
    case HORZRES:
        return g.pageW;
    case VERTRES:
        return g.pageH;
    case LOGPIXELSX:
        return g.dpiX;
    case LOGPIXELSY:
        return g.dpiY;
    case PHYSICALWIDTH:
        return g.paperW;
    case PHYSICALHEIGHT:
        return g.paperH;
    case PHYSICALOFFSETX:
        return g.offX;
    case PHYSICALOFFSETY:
        return g.offY;
    default:
        return 0;
    }
}

// Paper 8.5 inches wide at 600 dots per inch has 5100 pixels, and 5100 * 1440 / 600 gives 12240
// twips.
int32_t Printer::Width() const
{
    const Geometry g = geometry();
    return whole(g.paperW * kTwipsPerInch / g.dpiX);
}
int32_t Printer::Height() const
{
    const Geometry g = geometry();
    return whole(g.paperH * kTwipsPerInch / g.dpiY);
}
int32_t Printer::ScaleWidth() const
{
    const Geometry g = geometry();
    return whole(g.pageW * kTwipsPerInch / g.dpiX);
}
int32_t Printer::ScaleHeight() const
{
    const Geometry g = geometry();
    return whole(g.pageH * kTwipsPerInch / g.dpiY);
}

Printer::Job& Printer::job()
{
    if (job_)
        return *job_;
    const PrinterSelection& selection = Selection();
    auto next = std::make_unique<Job>();
    printBackend().configure(next->device, selection, true);
    next->device.setDocName(QString::fromStdString(core::programTitle()));
    if (!next->painter.begin(&next->device))
        printerError();
    // At 600 dots per inch this is 600 / 1440, so 1440 twips become 600 pixels.
    next->sx = next->device.resolution() / kTwipsPerInch;
    next->sy = next->device.resolution() / kTwipsPerInch;
    // Stored only once the painter has begun, so a failed start leaves no job behind and the next
    // call tries again.
    job_ = std::move(next);
    return *job_;
}

void Printer::PaintPicture(const ole::Picture& picture, double x, double y, double width, double height,
    double srcX, double srcY, double srcWidth, double srcHeight, int32_t)
{
    // Both picture checks come before job(), so that a bad picture does not start a document.
    if (!ole::hasPicture(picture))
        core::raise(core::vbErrInvalidCall);
    const auto bitmap = gdi::lookup<gdi::BitmapObject>(picture->Handle());
    if (!bitmap)
        core::raise(core::vbErrInvalidPicture);
    Job& j = job();
    const QImage image = ui::paintingImage(*bitmap);
    const QRectF target(x * j.sx, y * j.sy, width * j.sx, height * j.sy);
    // The source is in twips of the picture: a srcWidth of 1500 covers 100 image pixels.
    const QRectF source(srcX / kPictureTwipsPerPixel, srcY / kPictureTwipsPerPixel,
        srcWidth / kPictureTwipsPerPixel, srcHeight / kPictureTwipsPerPixel);
    if (source == QRectF(image.rect()))
        j.painter.drawImage(target, image);
    else
        j.painter.drawImage(target, image, source);
}

void Printer::Line(double x1, double y1, double x2, double y2, ole::OLE_COLOR color)
{
    Job& j = job();
    ole::COLORREF rgb = 0;
    if (ole::OleTranslateColor(color, &rgb) != 0)
        core::raise(core::vbErrInvalidCall);
    // A COLORREF holds red in its lowest byte, so 0x0000FF is pure red.
    const QColor pen(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    // The painter is not scaled, so the width is one device pixel at any resolution. The flat cap
    // keeps the line from reaching past its ends.
    j.painter.setPen(QPen(pen, 1.0, Qt::SolidLine, Qt::FlatCap));
    j.painter.drawLine(QPointF(x1 * j.sx, y1 * j.sy), QPointF(x2 * j.sx, y2 * j.sy));
    CurrentX = x2;
    CurrentY = y2;
}

void Printer::Print(const std::string& text)
{
    Job& j = job();
    QFont font(QString::fromStdString(FontName));
    font.setPointSizeF(FontSize);
    font.setBold(FontBold);
    j.painter.setFont(font);
    j.painter.setPen(Qt::black);
    // Measured for the printer's resolution; screen metrics would give an ascent and height in the
    // wrong pixels.
    const QFontMetricsF metrics(font, &j.device);
    // drawText takes the baseline, so the ascent is added to make CurrentY the top of the text.
    j.painter.drawText(
        QPointF(CurrentX * j.sx, CurrentY * j.sy + metrics.ascent()), QString::fromStdString(text));
    CurrentX = 0;
    // Back from pixels to twips: a height of 100 pixels at 600 dots per inch moves CurrentY down
    // by 240.
    CurrentY += metrics.height() / j.sy;
}

void Printer::NewPage()
{
    // With no job open this starts one, so the document's page 1 stays blank and drawing goes on
    // at page 2.
    Job& j = job();
    if (!j.device.newPage())
        printerError();
    j.page += 1;
    CurrentX = 0;
    CurrentY = 0;
}

void Printer::EndDoc()
{
    if (!job_)
        return;
    // Taken out of job_ first, so that even when an error is raised below, the next drawing call
    // starts a new document.
    const std::unique_ptr<Job> ending = std::move(job_);
    CurrentX = 0;
    CurrentY = 0;
    // The painter has to finish writing before the backend completes the output; if it fails,
    // complete is skipped and the output is discarded.
    if (!ending->painter.end() || !printBackend().complete(ending->device)) {
        printBackend().discard(ending->device);
        printerError();
    }
}

void Printer::KillDoc()
{
    if (!job_)
        return;
    const std::unique_ptr<Job> ending = std::move(job_);
    CurrentX = 0;
    CurrentY = 0;
    // Aborting comes before end(), which would otherwise finish the document as a normal one.
    ending->device.abort();
    ending->painter.end();
    printBackend().discard(ending->device);
}

int32_t Printer::Page() const
{
    return job_ ? job_->page : 0;
}

} // namespace platform::print
