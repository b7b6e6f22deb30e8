/*
 * Composes pictures of several windows in a PictureBox. DrawOpenMenus and DrawListedWindows go
 * through WindowList with drawList, which copies each window from its own device context and grows
 * the buffer as needed; the first fills the list itself, the second takes it as it stands.
 * PaintListedWindows works from WindowTable instead: it captures the desktop once and copies each
 * listed window's rectangle out of that picture.
 */
#include "app/capture/CaptureComposites.h"

#include "app/capture/ModAllWindows.h"
#include "app/capture/ModCapture.h"
#include "app/capture/PopupMenuClasses.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Gdi.h"

#include <charconv>

using namespace platform::desktop;
using platform::forms::PictureBox;
using platform::ole::Picture;

namespace CaptureComposites {

namespace {

// Grows the buffer to hold (right, bottom) in pixels; what it holds stays.
void growTo(PictureBox& buffer, int32_t right, int32_t bottom)
{
    // Width and Height are in twips while the arguments are pixels: at 15 twips per pixel, 100
    // pixels need 1500.
    const double width = right * platform::forms::Screen().TwipsPerPixelX();
    const double height = bottom * platform::forms::Screen().TwipsPerPixelY();
    if (buffer.Width() < width)
        buffer.Width(width);
    if (buffer.Height() < height)
        buffer.Height(height);
}

// One window from (srcX, srcY) of its device context at (x, y) of the
// buffer, the buffer reaching 10 pixels right and 20 below it.
void drawWindow(PictureBox& buffer, HWND window, int32_t x, int32_t y, int32_t srcX, int32_t srcY)
{
    RECT r;
    GetWindowRect(window, &r);
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    growTo(buffer, x + w + 10, y + h + 20);
    // GetWindowDC covers the title bar and borders too, which matches the size taken from
    // GetWindowRect.
    const ModCapture::WindowDC source(window, GetWindowDC(window));
    platform::gdi::BitBlt(buffer.hDC(), x, y, w, h, source.get(), srcX, srcY, ModCapture::kCaptureCopy);
}

// Draws WindowList's windows, the last first; a window that fails is left
// out.
void drawList(CaptureState& state, PictureBox& buffer, HWND origin, bool menuRules)
{
    RECT corner;
    GetWindowRect(origin, &corner);
    // Entry 0 is a placeholder, so the list must hold at least that one; alone it gives 0 here and
    // the loop does not run.
    const size_t collected = state.WindowList.size() - 1;
    for (size_t i = state.WindowList.size() - 1; i >= 1; --i) {
        const HWND window = state.WindowList[i];
        try {
            RECT r;
            GetWindowRect(window, &r);
            int32_t x = r.left - corner.left, y = r.top - corner.top, from = 0;
            if (menuRules && collected < 2) {
                x = y = 5;
                // Starting the source at -3 shows the window's own corner 3 pixels further in, so
                // with x = 5 it lands on 8.
                from = -3;
            } else if (menuRules && PopupMenuClasses::isInset(GetClassName(window, 256))) {
                from = -3;
            }
            drawWindow(buffer, window, x, y, from, from);
        } catch (const std::exception&) {
        }
    }
    buffer.Refresh();
}

HWND handleOf(const std::string& text)
{
    // Stays 0 when the text does not begin with a decimal number.
    HWND hwnd = 0;
    std::from_chars(text.data(), text.data() + text.size(), hwnd);
    return hwnd;
}

} // namespace

void DrawOpenMenus(CaptureState& state, PictureBox& buffer, HWND foreground)
{
    state.WindowList.assign(1, 0);
    ModCapture::CollectWindows(state, 1, foreground, false);
    ModCapture::CollectWindows(state, 0, foreground, false);
    ModCapture::CollectWindows(state, 2, foreground, false);
    drawList(state, buffer, foreground, true);
}

Picture DrawListedWindows(CaptureState& state, PictureBox& buffer, HWND origin)
{
    drawList(state, buffer, origin, false);
    return buffer.Image();
}

Picture PaintListedWindows(
    CaptureState& state, const CapturePictures& pictures, const RECT& extent, long& line)
{
    // line is set before each step, so after an exception the caller can see how far the work got.
    line = 110;
    PictureBox& buffer = loaded(pictures.CapturedPic);
    PictureBox& desktop = loaded(pictures.tmpPicBox);
    buffer.Cls();
    buffer.ScaleMode(platform::forms::vbPixels);
    buffer.Picture(nullptr);
    buffer.Width(extent.right * platform::forms::Screen().TwipsPerPixelX());
    buffer.Height(extent.bottom * platform::forms::Screen().TwipsPerPixelY());
    line = 120;
    ModAllWindows::ListWindows(state);
    line = 130;
    desktop.Picture(ModCapture::CaptureWindow(GetDesktopWindow(), false, 0, 0, extent.right, extent.bottom));
    line = 140;
    for (const WindowRow& row : state.WindowTable) {
        // The desktop's own window would cover everything.
        if (row[0].empty() || row[1] == "Progman")
            continue;
        // Screen pixels serve as both source and target, so a window at (200, 100) lands on the
        // same spot in the buffer, which vbPixels above makes possible.
        RECT r;
        GetWindowRect(handleOf(row[0]), &r);
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        if (w != 0 && h != 0)
            buffer.PaintPicture(
                desktop.Picture(), r.left, r.top, w, h, r.left, r.top, w, h, ModCapture::kCaptureCopy);
    }
    line = 150;
    return buffer.Image();
}

} // namespace CaptureComposites
