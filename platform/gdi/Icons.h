#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// Icons and cursors are not GDI objects: GetObjectType gives 0 for them and
// DeleteObject refuses them; DestroyIcon frees them.
struct ICONINFO {
    bool fIcon = true; // false: a cursor with a hot spot
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = 0; // AND mask; twice as high when there is no colour bitmap
    HBITMAP hbmColor = 0; // XOR image, or 32 bits with straight alpha
};

// The icon keeps its own copies of both bitmaps.
HICON CreateIconIndirect(const ICONINFO* info);
// Fills info with new copies of the bitmaps, which the caller deletes.
bool GetIconInfo(HICON icon, ICONINFO* info);
HICON CopyIcon(HICON icon);
bool DestroyIcon(HICON icon);
inline bool DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

constexpr UINT DI_MASK = 1;
constexpr UINT DI_IMAGE = 2;
constexpr UINT DI_NORMAL = 3;
constexpr UINT DI_DEFAULTSIZE = 8;

// Draws the icon stretched to width x height (0: its own size; 32 with
// DI_DEFAULTSIZE): DI_MASK ANDs the mask, DI_IMAGE then XORs the image (or
// copies it without DI_MASK). A 32-bit image with any alpha is blended by its
// alpha instead and the mask is not used. A flicker-free brush fills the
// rectangle first. step (animated cursors) is not used.
bool DrawIconEx(
    HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush, UINT flags);
bool DrawIcon(HDC hdc, int x, int y, HICON icon);

} // namespace platform::gdi
