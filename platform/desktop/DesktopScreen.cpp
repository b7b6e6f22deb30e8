/*
 * Answers screen reads from one process-wide picture and pointer position, which setScreen
 * replaces. Only the bitmap's handle is kept, and GetDC selects that same bitmap into a new memory
 * context, so the caller must keep it alive while it is set.
 */
#include "platform/desktop/DesktopScreen.h"

#include "platform/gdi/Gdi.h"

namespace platform::desktop {

namespace {

constexpr HWND kDesktop = 0x00010010;

struct ScreenState {
    gdi::HBITMAP picture = 0;
    gdi::POINT pointer;
};

ScreenState& screen()
{
    static ScreenState state;
    return state;
}

} // namespace

void setScreen(gdi::HBITMAP picture, gdi::POINT pointer)
{
    screen().picture = picture;
    screen().pointer = pointer;
}

HWND GetDesktopWindow()
{
    return kDesktop;
}

bool GetWindowRect(HWND hwnd, gdi::RECT* rect)
{
    if (hwnd != kDesktop || !rect)
        return false;
    // Without a picture the sizes stay 0: the rectangle is empty, but the call succeeds.
    gdi::BITMAP bm {};
    if (screen().picture)
        gdi::GetObject(screen().picture, bm);
    *rect = { 0, 0, bm.bmWidth, bm.bmHeight };
    return true;
}

gdi::HDC GetDC(HWND hwnd)
{
    // Handle 0 also means the screen here, though GetWindowRect refuses it.
    if (hwnd != kDesktop && hwnd != 0)
        return 0;
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    if (screen().picture)
        gdi::SelectObject(dc, screen().picture);
    return dc;
}

int ReleaseDC(HWND, gdi::HDC hdc)
{
    // Deleting the context frees the screen picture from it.
    return gdi::DeleteDC(hdc) ? 1 : 0;
}

gdi::HCURSOR GetCursor()
{
    return 0;
}

bool GetCursorPos(gdi::POINT* point)
{
    if (!point)
        return false;
    *point = screen().pointer;
    return true;
}

} // namespace platform::desktop
