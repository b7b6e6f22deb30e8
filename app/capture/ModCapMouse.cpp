/*
 * Draws the current mouse cursor into a picture box. CapMouse measures the pointer against the
 * window, drawingPosition turns that into box coordinates by source and version name, and the
 * cursor's hot spot is then subtracted. The box works in pixels while drawing and goes back to
 * twips afterwards, also after a reported failure.
 */
#include "app/capture/ModCapMouse.h"

#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModPixel.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Icons.h"

#include <new>

using namespace platform::desktop;
using platform::gdi::POINT;

namespace ModCapMouse {

namespace {

// Where the cursor lands on the capture, from the pointer's place relative
// to the window rectangle (d) and to the client's top (clientY).
struct PointerPlace {
    POINT d;
    int32_t clientY = 0;
};

// With dx 100 and dy 50, source 4 gives (100, 50) for Vista and (89, 39) otherwise. A source
// without a case gives (91, 41) for both.
POINT drawingPosition(const CaptureState& state, int16_t quelle, bool vista, const PointerPlace& at)
{
    const int32_t dx = at.d.x, dy = at.d.y;
    switch (quelle) {
    case 0:
    case 3:
        return vista ? POINT { dx, dy } : POINT { dx - 9, dy - 9 };
    case 4:
        return vista ? POINT { dx, dy } : POINT { dx - 11, dy - 11 };
    case 6:
        return vista ? POINT { dx - 2, at.clientY + 3 } : POINT { dx - 12, at.clientY - 6 };
    case 7:
        return vista ? POINT { dx, dy } : POINT { dx - 10, dy - 9 };
    case 8:
        return vista ? POINT { dx - 2, dy - 2 } : POINT { dx - 11, dy - 11 };
    case 9: {
        // The origin is kept in twips, the pointer in pixels. With dx 300 and an origin of 100
        // pixels, x becomes 199 for Vista, else 190.
        const int32_t l = TwipsToPixelsX(state.MCBMLeftTwips);
        const int32_t t = TwipsToPixelsY(state.MCBMTopTwips);
        return vista ? POINT { dx - 1 - l, dy - t } : POINT { dx - 1 - l - 9, dy - t - 9 };
    }
    default:
        return { dx - 9, dy - 9 };
    }
}

} // namespace

void CapMouse(const CaptureState& state, int16_t quelle, platform::forms::PictureBox& box, HWND hWnd,
    const std::string& versionName)
{
    long line = 0;
    try {
        line = 10;
        RECT window, client;
        GetWindowRect(hWnd, &window);
        GetClientRect(hWnd, &client);
        POINT pointer;
        GetCursorPos(&pointer);
        CURSORINFO info;
        const HCURSOR cursor = GetCursorInfo(&info) ? info.hCursor : GetCursor();
        line = 20;
        box.ScaleMode(platform::forms::vbPixels);
        line = 30;
        // client.bottom is the client's height, so this takes the client to end at the window's
        // lower edge. Window bottom 700, client height 570 and pointer row 200 give clientY 70.
        const PointerPlace at { { pointer.x - window.left, pointer.y - window.top },
            pointer.y - (window.bottom - client.bottom) };
        POINT p = drawingPosition(state, quelle, versionName == "Vista", at);
        // The offsets put the image's corner where the pointer is, as for an
        // arrow whose tip is its corner; other cursors (an I-beam, a cross)
        // point with a hot spot inside the image.
        platform::gdi::ICONINFO icon;
        if (platform::gdi::GetIconInfo(cursor, &icon)) {
            // GetIconInfo creates both bitmaps for its caller to delete; without these holders
            // each drawn cursor would leak them.
            const platform::gdi::UniqueGdiObject mask(icon.hbmMask), colour(icon.hbmColor);
            p.x -= static_cast<int32_t>(icon.xHotspot);
            p.y -= static_cast<int32_t>(icon.yHotspot);
        }
        line = 40;
        // Zero width and height without DI_DEFAULTSIZE keep the cursor's own size.
        platform::gdi::DrawIconEx(box.hDC(), p.x, p.y, cursor, 0, 0, 0, 0, platform::gdi::DI_NORMAL);
        line = 50;
        box.Picture(box.Image());
        box.ScaleMode(platform::forms::vbTwips);
    } catch (const platform::core::VbError& e) {
        box.ScaleMode(platform::forms::vbTwips);
        ModErrorChain::ShowLocalError(e, line, "CapMouse");
    } catch (const std::bad_alloc&) {
        box.ScaleMode(platform::forms::vbTwips);
        ModErrorChain::ShowLocalError(
            platform::core::VbError(platform::core::vbErrOutOfMemory), line, "CapMouse");
    }
}

} // namespace ModCapMouse
