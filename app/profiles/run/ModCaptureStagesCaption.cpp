// The caption strip above the capture.
#include "app/profiles/run/ModCaptureStages.h"

#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModUserName.h"
#include "platform/core/Convert.h"
#include "platform/core/DateTime.h"
#include "platform/core/HostName.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Gdi.h"

#include <optional>

namespace ModCaptureStages {

using platform::forms::PictureBox;

namespace {

// Layout of the strip, in twips.
constexpr double kStripHeight = 440;
constexpr double kLineStep = 170;
constexpr double kFirstLineTop = 20;
constexpr double kLineLeft = 40;
constexpr double kCaptureGap = 10;
constexpr double kBandBelow = 100;
constexpr double kFrameInset = 10;
constexpr int16_t kFrameWidth = 4;
// Blue: the colour value keeps red in its lowest byte and blue in its third.
constexpr uint32_t kFrameColor = 0xFF0000;

// The extension that the file-name line shows; none for a format outside 0..5.
std::optional<std::string> extensionOf(int16_t fileFormat)
{
    // Indexed by FileFormat, so the order is fixed: 0 gives .jpg and 5 gives .pdf.
    static const char* const extensions[] = { ".jpg", ".bmp", ".png", ".gif", ".tif", ".pdf" };
    if (fileFormat < 0 || fileFormat > 5)
        return std::nullopt;
    return extensions[fileFormat];
}

// One possible line of the strip: the profile flag that switches it on, the language number of its
// label and the source of its text.
struct CaptionLine {
    const record_types::Integer clsMakro::*option;
    int32_t label;
    // The value, read when the line is printed; none prints nothing.
    std::optional<std::string> (*value)(const clsMakro& makro, const std::string& fileName);
};

// AddCaptionStrip walks this table twice, first to reserve height and then to print, so an entry
// added here gets its room and its place from the same list.
const CaptionLine kLines[] = {
    { &clsMakro::AddFileName, 493,
        [](const clsMakro& makro, const std::string& fileName) -> std::optional<std::string> {
            const auto extension = extensionOf(makro.FileFormat);
            if (!extension)
                return std::nullopt;
            return fileName + *extension;
        } },
    { &clsMakro::AddDate, 494,
        [](const clsMakro&, const std::string&) -> std::optional<std::string> {
            return platform::core::shortDate(platform::core::DateTime::now());
        } },
    { &clsMakro::AddTime, 495,
        [](const clsMakro&, const std::string&) -> std::optional<std::string> {
            return platform::core::shortTime(platform::core::DateTime::now());
        } },
    { &clsMakro::AddPCUser, 496,
        [](const clsMakro&, const std::string&) -> std::optional<std::string> {
            return ModUserName::GetWindowsUserName();
        } },
    { &clsMakro::AddPCName, 497,
        [](const clsMakro&, const std::string&) -> std::optional<std::string> {
            return platform::core::hostName();
        } },
};

} // namespace

void AddCaptionStrip(CaptureStageHost& host, const clsMakro& makro, const std::string& CaptureFileName)
{
    PictureBox& caption = host.PicCaptionTemp();
    PictureBox& buffer = host.CapturedPic();
    caption.AutoRedraw(true);
    double H = kStripHeight;
    double Y = kFirstLineTop;
    // The lines are counted first, as the later sizes build on H: two lines give 440 + 2 x 170 =
    // 780 twips.
    for (const CaptionLine& l : kLines)
        if (makro.*l.option == 1)
            H += kLineStep;
    caption.Picture(nullptr);
    // The buffer grows before the canvas copies its size, so the canvas has room for strip, gap,
    // capture and band. With H = 780 that is 890 twips more.
    buffer.Height(buffer.Height() + H + kCaptureGap + kBandBelow);
    // The canvas's inner area takes the buffer's inner size whatever border
    // either has, so the join keeps the whole capture.
    caption.Width(buffer.Width());
    caption.Height(buffer.Height());
    const platform::forms::ScreenObject& screen = platform::forms::Screen();
    // For example, 640 pixels inside the buffer against 636 inside the canvas add 4 x 15 = 60
    // twips at 15 twips per pixel.
    caption.Width(caption.Width()
        + (buffer.clientWidthPixels() - caption.clientWidthPixels()) * screen.TwipsPerPixelX());
    caption.Height(caption.Height()
        + (buffer.clientHeightPixels() - caption.clientHeightPixels()) * screen.TwipsPerPixelY());

    caption.ForeColor(0);
    caption.Font()->Bold(true);
    caption.Font()->Size(10);
    for (const CaptionLine& l : kLines) {
        if (makro.*l.option != 1)
            continue;
        caption.CurrentX(kLineLeft);
        caption.CurrentY(Y);
        // Moved on before the value is known: a line without one stays blank but keeps the height
        // counted for it.
        Y += kLineStep;
        if (const auto value = l.value(makro, CaptureFileName))
            caption.Print(ModLanguage::GetLangString(l.label, host.LanguageFile()) + ": " + *value);
    }

    if (makro.ShowCaptionFrame == 1) {
        // The canvas belongs to the host and outlives this call, so its line width is put back
        // after the frame.
        const int16_t drawWidth = caption.DrawWidth();
        caption.DrawWidth(kFrameWidth);
        const double SW = caption.ScaleWidth();
        caption.Line(kFrameInset, kFrameInset, SW, kFrameInset, kFrameColor);
        caption.Line(kFrameInset, kFrameInset, kFrameInset, H, kFrameColor);
        caption.Line(SW, kFrameInset, SW, H, kFrameColor);
        caption.Line(0, H, SW, H, kFrameColor);
        caption.DrawWidth(drawWidth);
    }

    // With H = 780 and 15 twips per pixel, 790 / 15 = 52.67, so the capture starts at row 53.
    const auto top
        = static_cast<int32_t>(platform::core::roundHalfEven((H + kCaptureGap) / screen.TwipsPerPixelY()));
    // The copy takes the grown buffer's full height and so runs past the canvas's bottom edge.
    // What is cut off belongs to the height added above, not to the capture: in the same example
    // about 59 rows were added and 53 are lost, which leaves the band below.
    platform::gdi::BitBlt(caption.hDC(), 0, top, buffer.clientWidthPixels(), buffer.clientHeightPixels(),
        buffer.hDC(), 0, 0, platform::gdi::SRCCOPY);
    buffer.Picture(nullptr);
    buffer.Cls();
    // The joined image is handed over before the canvas is emptied for its next use.
    buffer.Picture(caption.Image());
    caption.Cls();
    caption.Picture(nullptr);
}

} // namespace ModCaptureStages
