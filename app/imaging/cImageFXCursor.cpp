// The screen shot, with the cursor drawn into it.
#include "app/imaging/cImageFX.h"

#include "platform/desktop/Desktop.h"
#include "platform/gdi/Gdi.h"

#include <chrono>
#include <optional>

using namespace platform::gdi;

namespace {

// The count is cut to 32 bits, so it wraps after about 49.7 days; a uint32_t difference of two
// readings stays right across the wrap, as from 4294967290 to 10 gives 16.
uint32_t GetTickCount()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// The current cursor at the pointer's screen position.
void cImageFX::drawCursor(HDC dc)
{
    POINT pointer;
    const HCURSOR cursor = platform::desktop::GetCursor();
    if (cursor && platform::desktop::GetCursorPos(&pointer))
        DrawIcon(dc, pointer.x, pointer.y, cursor);
}

void cImageFX::FxScreenShot(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t& srcX,
    int32_t& srcY, int32_t& srcW, int32_t& srcH, bool includeCursor)
{
    namespace desktop = platform::desktop;
    const uint32_t startTick = GetTickCount();
    const desktop::HWND window = desktop::GetDesktopWindow();
    RECT rect {};
    desktop::GetWindowRect(window, &rect);
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The order of these three matters: they are destroyed in reverse, so the bitmap is deselected
    // before it is deleted, and the memory context goes last.
    UniqueDC mem;
    UniqueGdiObject copy;
    std::optional<ScopedSelect> selected;
    {
        const BorrowedDC<desktop::HWND, desktop::ReleaseDC> screen(window, desktop::GetDC(window));
        mem.reset(CreateCompatibleDC(screen.get()));
        copy.reset(CreateCompatibleBitmap(screen.get(), width, height));
        selected.emplace(mem.get(), copy.get());
        BitBlt(mem.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY);
    }
    // With a right edge of 1920 and srcX 100, a width of 0 becomes 1820.
    if (srcW == 0)
        srcW = rect.right - srcX;
    if (srcH == 0)
        srcH = rect.bottom - srcY;
    // The cursor goes into the memory copy, not onto the screen itself.
    if (includeCursor)
        drawCursor(mem.get());
    SetStretchBltMode(dstDC, HALFTONE);
    StretchBlt(dstDC, dstX, dstY, dstW, dstH, mem.get(), srcX, srcY, srcW, srcH, SRCCOPY);
    raiseComplete(startTick);
}
