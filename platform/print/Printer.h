#pragma once

#include "platform/ole/OleColor.h"
#include "platform/ole/StdPicture.h"
#include "platform/print/PrinterSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform::print {

// GetDeviceCaps indexes the page geometry is read with.
enum DeviceCapsIndex : int32_t {
    HORZRES = 8,
    VERTRES = 10,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};

// Raised when there is no printer or a job cannot be started.
inline constexpr int32_t vbErrPrinter = 482;
// Raised for a setting the printer refuses.
inline constexpr int32_t vbErrInvalidProperty = 380;

// The Printer object: one printer selection with its settings, and the job
// that drawing on it starts, which EndDoc sends to the printer. Lengths are
// twips; drawing is relative to the printable area's top-left corner. A
// selection or setting changed during a job applies to the next one.
class Printer {
public:
    // The system's default printer.
    Printer();
    // An open job is sent as EndDoc sends it.
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // False when no printer is installed: every other member raises 482.
    bool Installed() const { return selection_.has_value(); }
    const PrinterSelection& Selection() const;
    // Makes that printer current with those settings, as they stand.
    void Select(const PrinterSelection& selection);
    // Makes that printer current with its own default settings.
    void Select(const PrinterInfo& printer);

    std::string DeviceName() const { return Selection().Info.DeviceName; }
    std::string DriverName() const { return Selection().Info.DriverName; }
    std::string Port() const { return Selection().Info.Port; }

    // The settings; a value the printer cannot take raises 380 and changes
    // nothing.
    int16_t Orientation() const { return Selection().Settings.Orientation; }
    void Orientation(int16_t value);
    int16_t PaperSize() const { return Selection().Settings.PaperSize; }
    void PaperSize(int16_t value);
    int16_t Copies() const { return Selection().Settings.Copies; }
    void Copies(int16_t value);
    int16_t PaperBin() const { return Selection().Settings.PaperBin; }
    void PaperBin(int16_t value);
    int16_t ColorMode() const { return Selection().Settings.ColorMode; }
    void ColorMode(int16_t value);
    int16_t Duplex() const { return Selection().Settings.Duplex; }
    void Duplex(int16_t value);
    int16_t PrintQuality() const { return Selection().Settings.PrintQuality; }
    void PrintQuality(int16_t value);

    // The paper's size.
    int32_t Width() const;
    int32_t Height() const;
    // The printable area's size.
    int32_t ScaleWidth() const;
    int32_t ScaleHeight() const;
    // The device context's values, in device pixels and dots per inch.
    int32_t GetDeviceCaps(int32_t index) const;

    // The source rectangle (twips of the picture, 15 to its pixel) stretched
    // into the destination rectangle. Every raster operation copies.
    void PaintPicture(const ole::Picture& picture, double x, double y, double width, double height,
        double srcX, double srcY, double srcWidth, double srcHeight, int32_t rop = 0xCC0020);
    // A line one device pixel wide; the print position moves to its end.
    void Line(double x1, double y1, double x2, double y2, ole::OLE_COLOR color);
    // The print position.
    double CurrentX = 0;
    double CurrentY = 0;
    // One line of text, its top at the print position, in the font below and
    // black; the print position moves to the start of the next line.
    void Print(const std::string& text);
    std::string FontName = "Arial";
    double FontSize = 10;
    bool FontBold = false;

    void NewPage();
    // Sends the job; nothing when none was started. A job that could not be
    // written whole is abandoned and raises 482.
    void EndDoc();
    // Abandons the job: nothing of it is printed.
    void KillDoc();
    // The page the job draws on, 1-based; 0 without a job.
    int32_t Page() const;

private:
    struct Job;
    struct Geometry;
    Geometry geometry() const;
    Job& job();
    // setting: the index of the backend's Setting.
    void change(int setting, int16_t PrinterSettings::*field, int16_t value);

    std::optional<PrinterSelection> selection_;
    std::unique_ptr<Job> job_;
    // The geometry of the selection it was read for: reading it makes a
    // printer of the device.
    mutable std::unique_ptr<std::pair<PrinterSelection, Geometry>> geometry_;
};

} // namespace platform::print
