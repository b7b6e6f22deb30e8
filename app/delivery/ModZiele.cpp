#include "app/delivery/ModZiele.h"

#include "app/writers/clsPDF.h"
#include "platform/core/CheckedArithmetic.h"
#include "platform/core/VbError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/Clipboard.h"

#include <cmath>
#include <cstring>

namespace ModZiele {

namespace {

// Twips per pixel of the screen: a picture's HIMETRIC size over it gives the
// page points the PDF is laid out in.
constexpr double kTwipsPerPixel = 15;
constexpr int32_t kUprightMargin = 20;
constexpr int32_t kAcrossMargin = 60;
constexpr int kLeadingLines = 70;

// The nearest whole number, halves to the even one.
int32_t nearest(double v)
{
    return platform::core::checkedLong(static_cast<int64_t>(std::nearbyint(v)));
}

struct Placement {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

Placement fit(double widthPoints, double heightPoints, int32_t PW, int32_t PH, bool upright)
{
    Placement p { 0, 0, nearest(widthPoints), nearest(heightPoints) };
    if (p.h < PH && p.w < PW) {
        p.y = nearest((PH - heightPoints) / 2);
        p.x = nearest((PW - widthPoints) / 2);
        return p;
    }
    if (upright) {
        if (p.h > p.w) {
            p.w = nearest(double(PH - kUprightMargin) * p.w / p.h);
            p.h = PH - kUprightMargin;
        }
        if (p.h < p.w) {
            p.h = nearest(double(PW - kUprightMargin) * p.h / p.w);
            p.w = PW - kUprightMargin;
        }
    } else {
        if (p.h > p.w) {
            p.h = nearest(double(PW - kAcrossMargin) * p.h / p.w);
            p.w = PW - kAcrossMargin;
        }
        if (p.h < p.w) {
            p.w = nearest(double(PH - kAcrossMargin) * p.w / p.h);
            p.h = PH - kAcrossMargin;
        }
        if (p.w > PW) {
            p.h = nearest((PW - kAcrossMargin) / (double(p.w) / p.h));
            p.w = PW - kAcrossMargin;
        }
    }
    p.y = nearest((PH - p.h) / 2.0);
    p.x = nearest((PW - p.w) / 2.0);
    return p;
}

} // namespace

void SendToPdf(std::string& path, const platform::ole::Picture& picture, int32_t orientation, int32_t show)
{
    if (!picture)
        throw platform::core::VbError(platform::core::vbErrObjectNotSet, "SendToPdf");
    clsPDF pdf;
    pdf.Orientation(orientation == 1 ? 1 : 0);
    for (int line = 0; line < kLeadingLines; ++line)
        pdf.PrintLine("");
    const double heightPoints = picture->Height() / kTwipsPerPixel;
    const double widthPoints = picture->Width() / kTwipsPerPixel;
    const int32_t PH = pdf.Height();
    const int32_t PW = pdf.Width();
    const Placement p = fit(widthPoints, heightPoints, PW, PH, orientation == 0);
    platform::core::Variant pic = clsPDF::pictureVariant(picture);
    pdf.DrawPicture(p.x, p.y, platform::core::checkedInteger(p.w), platform::core::checkedInteger(p.h), pic);
    path += ".pdf";
    pdf.SavePDF(path);
    if (show == 1)
        platform::shell::ShellExecute("Open", path);
}

bool SendToClipboard(const platform::ole::Picture& picture)
{
    namespace gdi = platform::gdi;
    namespace ui = platform::ui;
    if (!picture || !picture->Handle())
        return false;
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = picture->pixelWidth();
    info.bmiHeader.biHeight = picture->pixelHeight();
    info.bmiHeader.biBitCount = 32;
    const std::size_t header = sizeof(gdi::BITMAPINFOHEADER);
    const std::size_t pixels = std::size_t(info.bmiHeader.biWidth) * std::size_t(info.bmiHeader.biHeight) * 4;
    const ui::HGLOBAL block = ui::GlobalAlloc(ui::GMEM_MOVEABLE, header + pixels);
    if (!block)
        return false;
    bool read = false;
    {
        auto* bytes = static_cast<uint8_t*>(ui::GlobalLock(block));
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        read = bytes
            && gdi::GetDIBits(dc, picture->Handle(), 0, gdi::UINT(info.bmiHeader.biHeight), bytes + header,
                   &info, gdi::DIB_RGB_COLORS)
                != 0;
        gdi::DeleteDC(dc);
        if (bytes)
            std::memcpy(bytes, &info.bmiHeader, header);
        ui::GlobalUnlock(block);
    }
    if (!read || !ui::clipboard::OpenClipboard(0)) {
        ui::GlobalFree(block);
        return false;
    }
    ui::clipboard::EmptyClipboard();
    const bool taken = ui::clipboard::SetClipboardData(ui::CF_DIB, block) != 0;
    ui::clipboard::CloseClipboard();
    if (!taken)
        ui::GlobalFree(block);
    return taken;
}

} // namespace ModZiele
