/*
 * Copies windows, client areas, the desktop or a part of the frozen overlay into pictures. Capture
 * picks the area by mode; plain window copies go through CaptureWindow, which takes a device
 * context, repeats uniform copies and has CrBMPPic wrap the bitmap, while modes with menus or
 * listed windows go to CaptureComposites. Failures are reported in the function where they occur,
 * so callers must expect a null picture. CollectWindows stands apart and passes enumerated windows
 * to ModMonitore with the shared state.
 */
#include "app/capture/ModCapture.h"

#include "app/capture/CaptureComposites.h"
#include "app/capture/FrozenOverlay.h"
#include "app/capture/ModComparePic.h"
#include "app/capture/ModMonitore.h"
#include "app/foundation/ModErrorChain.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"

#include <functional>
#include <new>

using namespace platform::desktop;
using platform::core::VbError;
using platform::ole::Picture;

namespace ModCapture {

namespace {

// Runs the steps of a function that reports its own failures: the failing
// step's number goes into the message, and the function gives what it held.
Picture reported(const char* function, const std::function<void(long& line, Picture& held)>& steps)
{
    // held stays null until a step assigns it, so a failed copy returns null. An inner function
    // that has reported its own failure returns normally, and the outer one shows no second
    // message.
    long line = 0;
    Picture held;
    try {
        steps(line, held);
    } catch (const VbError& e) {
        ModErrorChain::ShowLocalError(e, line, function);
    } catch (const std::bad_alloc&) {
        ModErrorChain::ShowLocalError(VbError(platform::core::vbErrOutOfMemory), line, function);
    }
    return held;
}

// One block transfer of the rectangle into a new bitmap compatible with the
// source. The layer's displays are TrueColor, so no picture carries a
// palette.
Picture copyOnce(HDC source, int32_t srcX, int32_t srcY, int32_t width, int32_t height, long& line)
{
    using namespace platform::gdi;
    line = 20;
    const UniqueDC memory(CreateCompatibleDC(source));
    const HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    {
        // The inner scope deselects the bitmap before it becomes a picture, because a bitmap can
        // be selected into only one device context at a time.
        const ScopedSelect selected(memory.get(), bitmap);
        line = 40;
        BitBlt(memory.get(), 0, 0, width, height, source, srcX, srcY, kCaptureCopy);
    }
    line = 60;
    return CrBMPPic(bitmap, 0);
}

// A uniform copy is often a screen not yet painted: the copy is repeated,
// without pause, ten times at most.
Picture copyWhileUniform(const std::function<Picture()>& copy)
{
    Picture picture = copy();
    // With the first copy this makes eleven at most; an area that really is one colour uses them
    // all and the last is returned.
    for (int repeats = 0; repeats < 10 && ModComparePic::IsPictureUniform(picture); ++repeats)
        picture = copy();
    return picture;
}

Picture copyFrozenRegion(const CapturePictures& pictures, int32_t x, int32_t y, int32_t height, int32_t width)
{
    // The inset leaves out the overlay's selection frame.
    const int32_t w = width - 2, h = height - 2;
    // A selection of 100 by 50 at (10, 20) is copied as 98 by 48 from (11, 21). One of two pixels
    // or less in either direction has nothing inside the frame and gives null without a message.
    if (!pictures.Overlay || w <= 0 || h <= 0)
        return nullptr;
    const HDC source = pictures.Overlay->Picture1hDC();
    return reported("CaptureWindow", [&](long& line, Picture& held) {
        held = copyWhileUniform([&] { return copyOnce(source, x + 1, y + 1, w, h, line); });
    });
}

Picture wholeWindow(HWND hwnd, const RECT& r)
{
    // Only the size of r counts: a window DC has its origin at the window's outer corner, so the
    // copy starts at (0, 0) wherever the window stands.
    return CaptureWindow(hwnd, false, 0, 0, r.right - r.left, r.bottom - r.top);
}

Picture clientArea(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return CaptureWindow(hwnd, true, 0, 0, r.right, r.bottom);
}

} // namespace

Picture Capture(CaptureState& state, const CapturePictures& pictures, int32_t mode, HWND& hWnd, int32_t x,
    int32_t y, int32_t height, int32_t width, HWND hWndClient)
{
    return reported("Capture", [&](long& line, Picture& held) {
        line = 10;
        const RECT extent = ModMonitore::GetDesktopExtent(state);
        RECT r;
        switch (mode) {
        case ForegroundWindow:
            line = 20;
            hWnd = GetForegroundWindow();
            GetWindowRect(hWnd, &r);
            held = wholeWindow(hWnd, r);
            break;
        case Desktop:
            line = 30;
            hWnd = GetDesktopWindow();
            held = CaptureWindow(hWnd, false, 0, 0, extent.right, extent.bottom);
            break;
        case ForegroundClient:
            line = 40;
            hWnd = GetForegroundWindow();
            held = clientArea(hWnd);
            break;
        case GivenWindow:
            line = 50;
            GetWindowRect(hWnd, &r);
            // #32768 is the system's class for popup menus. Their client rectangle replaces the
            // size only; the copy still starts at the window's outer corner.
            if (GetClassName(hWnd, 256) == "#32768")
                GetClientRect(hWnd, &r);
            held = wholeWindow(hWnd, r);
            break;
        case GivenClient:
            line = 60;
            hWnd = hWndClient;
            held = clientArea(hWnd);
            break;
        case FrozenRegion:
            line = 70;
            held = copyFrozenRegion(pictures, x, y, height, width);
            break;
        case WindowWithMenus:
            line = 80;
            hWnd = GetForegroundWindow();
            // held stays null in this mode, so a null result does not by itself mean failure.
            CaptureComposites::DrawOpenMenus(state, loaded(pictures.CapturedPic), hWnd);
            break;
        case MenusOnly:
            line = 90;
            held = CaptureComposites::DrawListedWindows(state, loaded(pictures.CapturedPic), hWnd);
            break;
        case WindowsOnly:
            line = 100;
            held = CaptureComposites::PaintListedWindows(state, pictures, extent, line);
            break;
        default:
            break;
        }
    });
}

Picture CaptureWindow(HWND hWnd, bool useClientDC, int32_t srcX, int32_t srcY, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return reported("CaptureWindow", [&](long& line, Picture& held) {
        held = copyWhileUniform([&] {
            line = 10;
            // Each attempt takes a new DC. srcX and srcY count from the client's corner with
            // GetDC, from the window's outer corner with GetWindowDC.
            const WindowDC source(hWnd, useClientDC ? GetDC(hWnd) : GetWindowDC(hWnd));
            return copyOnce(source.get(), srcX, srcY, width, height, line);
        });
    });
}

Picture CrBMPPic(platform::gdi::HBITMAP hBitmap, platform::ole::HPALETTE hPalette)
{
    return reported("CrBMPPic", [&](long& line, Picture& held) {
        line = 10;
        platform::ole::PICTDESC desc;
        desc.cbSizeofstruct = 20;
        desc.picType = platform::ole::PICTYPE_BITMAP;
        desc.hbitmap = hBitmap;
        desc.hpal = hPalette;
        line = 20;
        // The true makes the picture own the bitmap and delete it with itself, so callers must not
        // delete it too.
        held = platform::ole::OleCreatePictureIndirect(desc, true);
    });
}

void CollectWindows(CaptureState& state, int32_t kind, HWND hWnd, bool allWindows)
{
    // Set before the enumeration starts, as the callback gets nothing but state and the window
    // handle.
    state.EnumAllWindowsMode = allWindows;
    const WNDENUMPROC callback = [&](HWND window) { return ModMonitore::WindowEnumProc(state, window); };
    // Kind 0 visits the top-level windows, 1 those of the thread that created hWnd, 2 the
    // descendants of hWnd. Kind 2 skips a zero handle, for which EnumChildWindows would enumerate
    // the top-level windows instead.
    if (kind == 0)
        EnumWindows(callback);
    else if (kind == 1)
        EnumThreadWindows(GetWindowThreadProcessId(hWnd, nullptr), callback);
    else if (kind == 2 && hWnd != 0)
        EnumChildWindows(hWnd, callback);
}

} // namespace ModCapture
