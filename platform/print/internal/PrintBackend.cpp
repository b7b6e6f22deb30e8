/*
 * Translates between device-mode setting codes and Qt's printer types, and supplies the two places
 * printers can come from: CUPS queues or PDF files in a folder. The first call of printBackend()
 * picks one backend, which then serves the whole process. A value is meant to pass validCode()
 * before the backend's accepts(), which relies on it. configure() then sets up a QPrinter through
 * the shared applySettings(), and readSettings() turns a printer's state back into codes. After a
 * job has ended, complete() checks its output and discard() removes what an abandoned one left.
 */
#include "platform/print/internal/PrintBackend.h"

#include "platform/print/Printers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace platform::print {

namespace {

struct PaperCode {
    int16_t code;
    QPageSize::PageSizeId id;
};
// Searched in both directions, so each code and each page size may appear only once. A paper added
// here becomes valid in validCode() too.
constexpr std::array<PaperCode, 5> kPapers { { { vbPRPSLetter, QPageSize::Letter },
    { vbPRPSLegal, QPageSize::Legal }, { vbPRPSA3, QPageSize::A3 }, { vbPRPSA4, QPageSize::A4 },
    { vbPRPSA5, QPageSize::A5 } } };

std::optional<QPageSize::PageSizeId> pageSizeOf(int16_t code)
{
    for (const PaperCode& p : kPapers)
        if (p.code == code)
            return p.id;
    return std::nullopt;
}

// A size outside the table reads as A4, so reading a printer's paper and applying it again can
// change the paper.
int16_t paperCodeOf(QPageSize::PageSizeId id)
{
    for (const PaperCode& p : kPapers)
        if (p.id == id)
            return p.code;
    return vbPRPSA4;
}

QPrinter::DuplexMode duplexOf(int16_t code)
{
    return code == vbPRDPVertical  ? QPrinter::DuplexLongSide
        : code == vbPRDPHorizontal ? QPrinter::DuplexShortSide
                                   : QPrinter::DuplexNone;
}

int16_t duplexCode(QPrinter::DuplexMode mode)
{
    return mode == QPrinter::DuplexLongSide ? vbPRDPVertical
        : mode == QPrinter::DuplexShortSide ? vbPRDPHorizontal
                                            : vbPRDPSimplex;
}

// Codes count from 1 and Qt's sources from 0, so code 7, vbPRBNAuto, becomes 6, QPrinter::Auto.
// Codes 14 and 15 break that sequence and are mapped by hand; any other code falls back to
// automatic.
QPrinter::PaperSource paperSourceOf(int16_t code)
{
    // DMBIN_UPPER .. DMBIN_LARGECAPACITY are Qt's first eleven sources.
    if (code >= 1 && code <= 11)
        return static_cast<QPrinter::PaperSource>(code - 1);
    return code == 14 ? QPrinter::Cassette : code == 15 ? QPrinter::FormSource : QPrinter::Auto;
}

std::string text(const QString& s)
{
    return s.toStdString();
}

// The CUPS queues, as Qt Print Support lists them.
class CupsBackend final : public PrintBackend {
public:
    std::vector<PrinterInfo> printers() override
    {
        std::vector<PrinterInfo> list;
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
            list.push_back(info(p));
        return list;
    }
    std::optional<PrinterInfo> defaultPrinter() override
    {
        const QPrinterInfo p = QPrinterInfo::defaultPrinter();
        // The system may name no default although queues exist; the first listed one then stands
        // in, so nothing is returned only when there are no queues.
        if (p.isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (all.isEmpty())
                return std::nullopt;
            return info(all.first());
        }
        return info(p);
    }
    // Only paper, colour and duplex are asked of the queue. Orientation, copies, bin and quality
    // keep the initial values of PrinterSettings, as do all settings when the queue is not found.
    PrinterSettings defaults(const PrinterInfo& printer) override
    {
        const QPrinterInfo p = QPrinterInfo::printerInfo(QString::fromStdString(printer.DeviceName));
        PrinterSettings s;
        if (p.isNull())
            return s;
        s.PaperSize = paperCodeOf(p.defaultPageSize().id());
        s.ColorMode = p.defaultColorMode() == QPrinter::GrayScale ? vbPRCMMonochrome : vbPRCMColor;
        s.Duplex = duplexCode(p.defaultDuplexMode());
        return s;
    }
    // The queue is looked up anew on each call, so one removed since it was selected refuses every
    // value.
    bool accepts(const PrinterInfo& printer, Setting setting, int16_t value) override
    {
        const QPrinterInfo p = QPrinterInfo::printerInfo(QString::fromStdString(printer.DeviceName));
        if (p.isNull())
            return false;
        switch (setting) {
        case Setting::ColorMode:
            return p.supportedColorModes().contains(
                value == vbPRCMMonochrome ? QPrinter::GrayScale : QPrinter::Color);
        case Setting::Duplex:
            // Single-sided printing is accepted without asking the queue, even if its list of
            // duplex modes leaves it out.
            return value == vbPRDPSimplex || p.supportedDuplexModes().contains(duplexOf(value));
        case Setting::PaperSize:
            // The value must have passed validCode(): an unknown paper code gives an empty
            // optional, which must not be dereferenced.
            for (const QPageSize& size : p.supportedPageSizes())
                if (size.id() == *pageSizeOf(value))
                    return true;
            return false;
        default:
            return true;
        }
    }
    void configure(QPrinter& printer, const PrinterSelection& selection, bool) override
    {
        printer.setOutputFormat(QPrinter::NativeFormat);
        // The queue is named before the settings are applied, because selecting a queue in Qt can
        // bring in that queue's own defaults.
        printer.setPrinterName(QString::fromStdString(selection.Info.DeviceName));
        applySettings(printer, selection.Settings);
    }
    // CUPS takes the job as Qt hands it and says nothing back.
    bool complete(const QPrinter&) override { return true; }
    void discard(const QPrinter&) override { }

private:
    static PrinterInfo info(const QPrinterInfo& p)
    {
        return { text(p.printerName()), text(p.makeAndModel()), text(p.location()) };
    }
};

// Printers whose jobs become numbered PDF files in a folder. The offsets are
// those of the printable area from the paper's edges, in points (whole
// points: the page layout keeps its margins in them).
struct PdfPrinter {
    const char* name;
    QPageSize::PageSizeId paper;
    int dpi;
    double offsetX;
    double offsetY;
    bool colour;
};
// Points become device pixels as offset / 72 * dpi: kPdfLaser's 18 and 12 points at 600 dpi are
// 150 and 100 pixels, kPdfLetter's 12 and 24 at 300 dpi are 50 and 100.
constexpr std::array<PdfPrinter, 3> kPdfPrinters { {
    { kPdfLaser, QPageSize::A4, 600, 18, 12, true },
    { kPdfLetter, QPageSize::Letter, 300, 12, 24, true },
    { kPdfMono, QPageSize::A4, 300, 12, 18, false },
} };

class PdfFileBackend final : public PrintBackend {
public:
    explicit PdfFileBackend(std::string folder)
        : folder_(std::move(folder))
    {
    }
    std::vector<PrinterInfo> printers() override
    {
        std::vector<PrinterInfo> list;
        for (const PdfPrinter& p : kPdfPrinters)
            list.push_back({ p.name, "PDF", folder_ });
        return list;
    }
    // The table is never empty, so front() is valid and this backend always has a default.
    std::optional<PrinterInfo> defaultPrinter() override { return printers().front(); }
    PrinterSettings defaults(const PrinterInfo& printer) override
    {
        PrinterSettings s;
        if (const PdfPrinter* p = find(printer)) {
            s.PaperSize = paperCodeOf(p->paper);
            s.ColorMode = p->colour ? vbPRCMColor : vbPRCMMonochrome;
        }
        return s;
    }
    // The colour flag also decides duplex: kPdfMono takes only monochrome and single-sided, the
    // other two take both colour modes and every duplex code. Other settings are accepted as they
    // come.
    bool accepts(const PrinterInfo& printer, Setting setting, int16_t value) override
    {
        const PdfPrinter* p = find(printer);
        if (!p)
            return false;
        if (setting == Setting::ColorMode)
            return p->colour || value == vbPRCMMonochrome;
        if (setting == Setting::Duplex)
            return p->colour || value == vbPRDPSimplex;
        return true;
    }
    void configure(QPrinter& printer, const PrinterSelection& selection, bool forJob) override
    {
        const PdfPrinter* p = find(selection.Info);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The resolution belongs to the device and not to the settings; a selection that names
        // none of the table's printers gets 300 dpi and keeps Qt's margins.
        printer.setResolution(p ? p->dpi : 300);
        applySettings(printer, selection.Settings);
        // With full page off, Qt puts the painter's origin at the margins' corner, which makes the
        // margins set below the physical offset of the printable area.
        printer.setFullPage(false);
        if (p) {
            // The offsets stay at the paper's top-left edge whichever way
            // the page is turned, as the device reports them.
            printer.setPageMargins(
                QMarginsF(p->offsetX, p->offsetY, p->offsetX, p->offsetY), QPageLayout::Point);
        }
        // Without a job no file name is set, so no job number is used up and no folder is made.
        if (forJob)
            printer.setOutputFileName(nextFile(selection.Info.DeviceName));
    }
    // A PDF file written whole ends with its end-of-file marker.
    bool complete(const QPrinter& printer) override
    {
        QFile file(printer.outputFileName());
        if (!file.open(QIODevice::ReadOnly) || file.size() < kEndMarker.size())
            return false;
        // Only the last 16 bytes are read, since the marker is at the very end: a file of 1000
        // bytes is read from 984. Trimming drops the line break that may follow the marker.
        file.seek(std::max<qint64>(0, file.size() - 16));
        return file.readAll().trimmed().endsWith(kEndMarker);
    }
    void discard(const QPrinter& printer) override
    {
        // The name is empty when the printer was not configured for a job; there is no file to
        // remove then.
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
    }

private:
    // Matches by exact device name alone; driver and port are ignored. The pointer refers to the
    // static table, so it stays valid.
    static const PdfPrinter* find(const PrinterInfo& printer)
    {
        for (const PdfPrinter& p : kPdfPrinters)
            if (printer.DeviceName == p.name)
                return &p;
        return nullptr;
    }
    // The counter is shared by all three printers and skips names already taken. If "PDF Laser
    // 1.pdf" exists, the first laser job gets "PDF Laser 2.pdf" and a following letter job "PDF
    // Letter 3.pdf".
    QString nextFile(const std::string& device)
    {
        QDir().mkpath(QString::fromStdString(folder_));
        for (;;) {
            const QString file = QString::fromStdString(folder_) + '/' + QString::fromStdString(device) + ' '
                + QString::number(++jobs_) + ".pdf";
            if (!QFileInfo::exists(file))
                return file;
        }
    }
    static inline const QByteArray kEndMarker = "%%EOF";
    std::string folder_;
    int jobs_ = 0;
};

std::unique_ptr<PrintBackend> chooseBackend()
{
    const char* folder = std::getenv("CAPSILO_PRINTER_FOLDER");
    // A variable that is set but empty counts as unset and selects CUPS.
    if (folder && *folder)
        return std::make_unique<PdfFileBackend>(folder);
    return std::make_unique<CupsBackend>();
}

} // namespace

PrintBackend& printBackend()
{
    // Initialised on the first call, so the environment variable must be set before then; later
    // changes to it have no effect. The PDF backend's job counter lives as long as this object.
    static const std::unique_ptr<PrintBackend> backend = chooseBackend();
    return *backend;
}

// Checks only that the code exists, for any printer; whether a given device takes it is for
// accepts().
bool validCode(Setting setting, int16_t value)
{
    switch (setting) {
    case Setting::Orientation:
        return value == vbPRORPortrait || value == vbPRORLandscape;
    case Setting::PaperSize:
        return pageSizeOf(value).has_value();
    case Setting::Copies:
        return value >= 1;
    case Setting::PaperBin:
        return (value >= 1 && value <= 11) || value == 14 || value == 15;
    case Setting::ColorMode:
        return value == vbPRCMMonochrome || value == vbPRCMColor;
    case Setting::Duplex:
        // The range test relies on the three duplex codes being consecutive, 1 to 3.
        return value >= vbPRDPSimplex && value <= vbPRDPHorizontal;
    case Setting::PrintQuality:
        // Quality codes run from -4 to -1 and positive values are dots per inch, so zero alone
        // between them is refused.
        return (value >= vbPRPQHigh && value <= vbPRPQDraft) || value > 0;
    }
    return false;
}

// An unknown paper code falls back to A4. PrintQuality is not passed on here, and readSettings()
// accordingly keeps it from base.
void applySettings(QPrinter& printer, const PrinterSettings& s)
{
    printer.setPageSize(QPageSize(pageSizeOf(s.PaperSize).value_or(QPageSize::A4)));
    printer.setPageOrientation(
        s.Orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(s.Copies);
    printer.setColorMode(s.ColorMode == vbPRCMMonochrome ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(duplexOf(s.Duplex));
    printer.setPaperSource(paperSourceOf(s.PaperBin));
}

PrinterSettings readSettings(const QPrinter& printer, const PrinterSettings& base)
{
    PrinterSettings s = base;
    s.Orientation
        = printer.pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
    s.PaperSize = paperCodeOf(printer.pageLayout().pageSize().id());
    // Qt's count is an int; clamping first keeps the cast in range, so 40000 copies read as 32767.
    s.Copies = static_cast<int16_t>(std::clamp(printer.copyCount(), 1, 32767));
    s.ColorMode = printer.colorMode() == QPrinter::GrayScale ? vbPRCMMonochrome : vbPRCMColor;
    // A PDF file keeps no duplex mode: the one asked for stays.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        s.Duplex = duplexCode(printer.duplex());
    // Reverses paperSourceOf(): Qt's source 0 becomes code 1 and LargeCapacity, 10, becomes 11.
    // Sources beyond the known ones read as automatic.
    const QPrinter::PaperSource source = printer.paperSource();
    if (source == QPrinter::Cassette)
        s.PaperBin = 14;
    else if (source == QPrinter::FormSource)
        s.PaperBin = 15;
    else if (source <= QPrinter::LargeCapacity)
        s.PaperBin = static_cast<int16_t>(source + 1);
    else
        s.PaperBin = vbPRBNAuto;
    return s;
}

} // namespace platform::print
