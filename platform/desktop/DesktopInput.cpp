// The pointer, the keys, the cursor's shape, injected input and waits.
#include "platform/desktop/Desktop.h"

#include "platform/desktop/internal/PrimaryMonitor.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <utility>

namespace platform::desktop {

namespace {

// A cursor of the layer per shape seen; a handle the program was given
// stays valid while its shape is among the last kKeptShapes. The rest live as
// long as the process, as the system's cursors do.
constexpr size_t kKeptShapes = 32;

// Keyed by the shape's serial, at most kKeptShapes entries, so the same shape gives the same
// handle each time.
struct CursorCache {
    std::deque<std::pair<std::uint64_t, HCURSOR>> bySerial; // newest last
};

CursorCache& cursors()
{
    static CursorCache cache;
    return cache;
}

// Colour with the shape's straight alpha, and a mask that is transparent
// where the alpha is 0.
HCURSOR makeCursor(const CursorImage& image)
{
    const int w = image.width, h = image.height;
    // The size must match exactly, since the copy below takes its length from argb and writes into
    // a section of w by h words.
    if (w <= 0 || h <= 0 || w > 1024 || h > 1024 || image.argb.size() != static_cast<size_t>(w) * h)
        return 0;
    void* bits = nullptr;
    const gdi::HBITMAP colour = gdi::CreateTopDownSection(w, h, &bits);
    if (!colour)
        return 0;
    std::memcpy(bits, image.argb.data(), image.argb.size() * 4);
    // Mask rows are padded to 16-bit words: a width of 17 gives (17 + 15) / 16 * 2 = 4 bytes.
    const size_t stride = (static_cast<size_t>(w) + 15) / 16 * 2;
    std::vector<std::uint8_t> maskBits(stride * h, 0);
    // The leftmost pixel is the top bit of its byte: x = 10 sets 0x20 in byte 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((image.argb[static_cast<size_t>(y) * w + x] >> 24) == 0)
                maskBits[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    const gdi::HBITMAP mask = gdi::CreateBitmap(w, h, 1, 1, maskBits.data());
    gdi::ICONINFO icon;
    icon.fIcon = false;
    // Clamped before the cast, since a negative hot spot would turn into a huge unsigned one.
    icon.xHotspot = static_cast<DWORD>(std::clamp(image.hotSpot.x, 0, w - 1));
    icon.yHotspot = static_cast<DWORD>(std::clamp(image.hotSpot.y, 0, h - 1));
    icon.hbmMask = mask;
    icon.hbmColor = colour;
    const HCURSOR cursor = mask ? gdi::CreateIconIndirect(&icon) : 0;
    gdi::DeleteObject(colour);
    if (mask)
        gdi::DeleteObject(mask);
    return cursor;
}

// 0 to 65535 across the extent, as the system maps absolute moves.
int absoluteCoordinate(DWORD value, int from, int to)
{
    const long long span = to - from;
    // Dividing by 65536 keeps the result inside the extent: across 0 to 1920, 32768 gives 960 and
    // 65535 gives 1919, the last pixel. Larger values count as 65535.
    return static_cast<int>(from + std::min<long long>(value, 65535) * span / 65536);
}

} // namespace

bool GetCursorPos(POINT* point)
{
    return point && backend().pointer(point);
}

bool SetCursorPos(int x, int y)
{
    return backend().movePointer({ x, y });
}

std::int16_t GetAsyncKeyState(int virtualKey)
{
    return backend().isKeyDown(virtualKey) ? static_cast<std::int16_t>(0x8000) : 0;
}

HCURSOR GetCursor()
{
    const std::optional<CursorImage> image = backend().cursor();
    if (!image)
        return 0;
    auto& cache = cursors().bySerial;
    const auto known = std::find_if(
        cache.begin(), cache.end(), [&](const auto& entry) { return entry.first == image->serial; });
    // A hit does not move the entry to the back, so shapes are dropped in the order they were
    // made, not by last use.
    if (known != cache.end())
        return known->second;
    const HCURSOR cursor = makeCursor(*image);
    if (!cursor)
        return 0;
    // Room is made only once the new cursor exists, so a shape that cannot be converted costs no
    // kept handle.
    if (cache.size() == kKeptShapes) {
        gdi::DestroyCursor(cache.front().second);
        cache.pop_front();
    }
    cache.emplace_back(image->serial, cursor);
    return cursor;
}

bool GetCursorInfo(CURSORINFO* info)
{
    // The caller's cbSize is checked before anything is written to the structure.
    if (!info || info->cbSize < sizeof(CURSORINFO) || !backend().pointer(&info->ptScreenPos))
        return false;
    info->hCursor = GetCursor();
    // A shape that cannot be read counts as a cursor not showing; the call still succeeds with the
    // position.
    info->flags = info->hCursor ? CURSOR_SHOWING : 0;
    return true;
}

void keybd_event(std::uint8_t virtualKey, std::uint8_t, DWORD flags, std::uintptr_t)
{
    backend().injectKey(virtualKey, !(flags & KEYEVENTF_KEYUP));
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, std::uintptr_t)
{
    Backend& b = backend();
    if (flags & MOUSEEVENTF_MOVE) {
        POINT to;
        if (flags & MOUSEEVENTF_ABSOLUTE) {
            const RECT primary = primaryMonitorRect();
            to = { absoluteCoordinate(dx, primary.left, primary.right),
                absoluteCoordinate(dy, primary.top, primary.bottom) };
        } else if (b.pointer(&to)) {
            // The unsigned argument carries a signed distance: 0xFFFFFFFF moves one pixel left.
            to.x += static_cast<std::int32_t>(dx);
            to.y += static_cast<std::int32_t>(dy);
        }
        b.movePointer(to);
    }
    // In the system's order: the move, then the buttons, then the wheel.
    constexpr struct {
        DWORD flag;
        Button button;
        bool down;
    } buttons[] = {
        { MOUSEEVENTF_LEFTDOWN, Button::Left, true },
        { MOUSEEVENTF_LEFTUP, Button::Left, false },
        { MOUSEEVENTF_RIGHTDOWN, Button::Right, true },
        { MOUSEEVENTF_RIGHTUP, Button::Right, false },
        { MOUSEEVENTF_MIDDLEDOWN, Button::Middle, true },
        { MOUSEEVENTF_MIDDLEUP, Button::Middle, false },
    };
    // One call may carry several flags. Each press stands before its release in the table, so
    // LEFTDOWN and LEFTUP together make a click.
    for (const auto& button : buttons)
        if (flags & button.flag)
            b.injectButton(button.button, button.down);
    // The cast brings back the sign: 0xFFFFFF88 is -120, one notch towards the user. Data of 60
    // divides to 0 and injects nothing.
    if (flags & MOUSEEVENTF_WHEEL)
        if (const int notches = static_cast<std::int32_t>(data) / WHEEL_DELTA)
            b.injectWheel(notches);
}

void Sleep(DWORD milliseconds)
{
    // Capped first, since a value above INT_MAX could turn negative in the cast.
    backend().sleep(static_cast<int>(std::min<DWORD>(milliseconds, INT_MAX)));
}

} // namespace platform::desktop
