/*
 * Takes captures that need no selection and copies the desktop for the selection overlays. The
 * plain sources go through fromCopy, which keeps one screen copy as it is. The window sources go
 * through windowSource, which copies the whole desktop, paints the window's rectangle from it into
 * CapturedPic and covers what lies outside the window's shape. Successful captures end in finish,
 * which sets CaptureOK. Most sources run inside chained, where the step number set before each
 * stage tells the error chain how far the work got.
 */
#include "app/capture/ModCapModes.h"

#include "app/capture/ModCapMouse.h"
#include "app/capture/ModCapture.h"
#include "app/capture/ModComparePic.h"
#include "app/capture/ModInvert.h"
#include "app/capture/ModMonitore.h"
#include "app/capture/ModRegions.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModWindowsVersion.h"
#include "app/imaging/KeyColor.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ui/DoEvents.h"

#include <algorithm>
#include <functional>
#include <new>

using namespace platform::desktop;
using platform::core::VbError;
using platform::forms::PictureBox;
using platform::ole::Picture;

namespace ModCapModes {

namespace {

// Runs the numbered steps of a source; a failure goes on through the error
// chain with the procedure's block and the failing step.
void chained(const char* procedure, const std::function<void(long& line)>& steps)
{
    // Declared outside the try block so that the handlers can still read the last step reached.
    long line = 0;
    try {
        steps(line);
    } catch (const VbError& e) {
        ModErrorChain::ErrorChain(e, procedure, line);
    } catch (const std::bad_alloc&) {
        // Running out of memory is turned into a VbError, so the chain receives one kind of error;
        // other exception types pass through untouched.
        ModErrorChain::ErrorChain(VbError(platform::core::vbErrOutOfMemory), procedure, line);
    }
}

void finish(CaptureSources& sources, HWND hWnd)
{
    if (sources.CurrentMakro.CapMouse == 1)
        ModCapMouse::CapMouse(
            sources.state, sources.CurrentMakro.Quelle, loaded(sources.pictures.CapturedPic), hWnd);
    // Set last, so an error while the cursor is drawn leaves CaptureOK as it was.
    sources.run.State.CaptureOK = -1;
}

// A source whose result is one screen copy as it stands; the all-windows
// copy leaves hWnd 0.
void fromCopy(CaptureSources& sources, int32_t mode)
{
    HWND hWnd = 0;
    const Picture picture = ModCapture::Capture(sources.state, sources.pictures, mode, hWnd);
    PictureBox& buffer = loaded(sources.pictures.CapturedPic);
    // Assigned even when the copy failed, so an earlier capture does not stay in the buffer as if
    // it were this one.
    buffer.Picture(picture);
    if (platform::ole::hasPicture(picture))
        finish(sources, hWnd);
}

void windowSource(CaptureSources& sources, bool foreground, HWND chosen)
{
    chained("CapWindow", [&](long& line) {
        line = 10;
        PictureBox& buffer = loaded(sources.pictures.CapturedPic);
        PictureBox& desktop = loaded(sources.pictures.tmpPicBox);
        buffer.Picture(nullptr);
        line = 20;
        const RECT extent = ModMonitore::GetDesktopExtent(sources.state);
        // The window is cut from a copy of the screen, so whatever covers it on the desktop is in
        // the result too.
        const Picture copy
            = ModCapture::CaptureWindow(GetDesktopWindow(), false, 0, 0, extent.right, extent.bottom);
        buffer.Picture(copy);
        line = 30;
        desktop.AutoRedraw(false);
        desktop.ScaleMode(platform::forms::vbPixels);
        buffer.ScaleMode(platform::forms::vbPixels);
        buffer.BorderStyle(0);
        desktop.Picture(copy);
        line = 40;
        // GetWindowRect gives screen pixels, and the desktop copy starts at (0, 0), so r serves
        // directly as the source rectangle in that copy.
        const HWND hWnd = foreground ? GetForegroundWindow() : chosen;
        RECT r;
        GetWindowRect(hWnd, &r);
        // A vanished window reads as an empty rectangle: nothing to capture.
        if (r.right <= r.left || r.bottom <= r.top) {
            buffer.Picture(nullptr);
            desktop.Picture(nullptr);
            return;
        }
        line = 50;
        // Width and Height are in twips even though the scale is now pixels: a window 300 pixels
        // wide needs 4500 at 15 twips per pixel. The size must be set before the painting.
        buffer.Width((r.right - r.left) * platform::forms::Screen().TwipsPerPixelX());
        buffer.Height((r.bottom - r.top) * platform::forms::Screen().TwipsPerPixelY());
        line = 60;
        PaintWindowOfCopy(buffer, desktop.Picture(), r);
        line = 70;
        // Comes after the painting, because it covers pixels of the rectangle that do not belong
        // to the window.
        ModRegions::FillOutsideWindowRegion(hWnd, buffer);
        line = 80;
        if (GetWindowsVersionName() == "Vista" && IsThemeActive())
            ModRegions::MarkVistaCorners(buffer, KeyColor);
        line = 90;
        // Turns what was drawn into the buffer's picture, so all drawing apart from the cursor has
        // to be done before this.
        buffer.Picture(buffer.Image());
        desktop.Picture(nullptr);
        line = 100;
        finish(sources, hWnd);
    });
}

} // namespace

void CapWindow(CaptureSources& sources)
{
    windowSource(sources, true, 0);
}

void CapChosenWindow(CaptureSources& sources, HWND& hWnd)
{
    // The handle is only read; the caller's variable keeps its value.
    windowSource(sources, false, hWnd);
}

void CapAllWindows(CaptureSources& sources)
{
    chained("CapAllWindows", [&](long& line) {
        line = 10;
        fromCopy(sources, ModCapture::WindowsOnly);
    });
}

void CapClientArea(CaptureSources& sources)
{
    fromCopy(sources, ModCapture::ForegroundClient);
}

void CapDesktop(CaptureSources& sources)
{
    chained("CapDesktop", [&](long& line) {
        line = 10;
        fromCopy(sources, ModCapture::Desktop);
    });
}

void CapDosWindow(CaptureSources& sources)
{
    chained("CapDosWindow", [&](long& line) {
        line = 10;
        HWND hWnd = 0;
        const Picture source
            = ModCapture::Capture(sources.state, sources.pictures, ModCapture::ForegroundClient, hWnd);
        line = 20;
        PictureBox& buffer = loaded(sources.pictures.CapturedPic);
        buffer.ScaleMode(platform::forms::vbTwips);
        buffer.AutoRedraw(false);
        line = 30;
        ModInvert::PixelBlock block;
        // The two arrays are declared beside block and stay alive until the inverted pixels have
        // been written back to the buffer.
        PixelArray sourceArray, destinationArray;
        // Each failure has shown its message; the buffer stays without result.
        if (!ModInvert::PictureToPixels(source, block, sourceArray, destinationArray, true, true))
            return;
        line = 40;
        ModInvert::InvertPixels(block);
        line = 50;
        if (!ModInvert::PixelsToPicture(buffer, block.destination, false))
            return;
        buffer.Picture(buffer.Image());
        line = 60;
        finish(sources, hWnd);
    });
}

void PaintWindowOfCopy(PictureBox& buffer, const Picture& copy, const RECT& r)
{
    if (!platform::ole::hasPicture(copy))
        platform::core::raise(platform::core::vbErrInvalidPicture);
    // Fills the whole buffer first, so the parts the copy cannot supply keep KeyColor. The box
    // includes its end corner, hence the - 1.
    buffer.Line(0, 0, r.right - r.left - 1, r.bottom - r.top - 1, KeyColor, platform::forms::LineBox::BF);
    // Clips r to the copy and shifts the target by the same amount. For r from (-8, -8) to (808,
    // 608) and a copy of 800 by 600, the source is the full copy and is painted at (8, 8), which
    // leaves a KeyColor border 8 pixels wide.
    const int32_t left = std::max<int32_t>(r.left, 0), top = std::max<int32_t>(r.top, 0);
    const int32_t right = std::min<int32_t>(r.right, copy->pixelWidth());
    const int32_t bottom = std::min<int32_t>(r.bottom, copy->pixelHeight());
    // A window wholly outside the copy gives a negative or zero size here; nothing is painted and
    // the buffer stays KeyColor.
    if (right > left && bottom > top)
        buffer.PaintPicture(copy, left - r.left, top - r.top, right - left, bottom - top, left, top,
            right - left, bottom - top, platform::gdi::SRCCOPY);
}

Picture FreezeDesktop(CaptureSources& sources)
{
    HWND hWnd = 0;
    Picture frozen = ModCapture::Capture(sources.state, sources.pictures, ModCapture::Desktop, hWnd);
    // With the first copy this makes at most 11 captures. DoEvents lets waiting events run before
    // the next try, and the last copy is returned even if it is still uniform.
    for (int repeat = 0; repeat < kFreezeRepeats && ModComparePic::IsPictureUniform(frozen); ++repeat) {
        platform::ui::DoEvents();
        frozen = ModCapture::Capture(sources.state, sources.pictures, ModCapture::Desktop, hWnd);
    }
    return frozen;
}

bool EscapeHeld()
{
    constexpr int kEscape = 0x1B;
    // The top bit of the result means the key is down now and makes the value negative; a press
    // that has already ended does not count.
    return platform::desktop::GetAsyncKeyState(kEscape) < 0;
}

} // namespace ModCapModes
