/*
 * Draws a focus ring as nested one-pixel frames, in the text colour or in black or white when that
 * is too close to the face.
 */
#include "platform/forms/FocusMark.h"

#include "platform/gdi/Brushes.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Shapes.h"

#include <cstdlib>

namespace platform::forms {

namespace {

// Brightness 0 to 255 as the eye weighs the channels.
int brightness(gdi::COLORREF c)
{
    // The weights add up to 1000, so white gives 255; pure green gives 149.
    return static_cast<int>((299 * (c & 0xFF) + 587 * (c >> 8 & 0xFF) + 114 * (c >> 16 & 0xFF)) / 1000);
}

constexpr int kLeastContrast = 96;

} // namespace

void paintFocusMark(gdi::HDC dc, const gdi::RECT& box, gdi::COLORREF text, gdi::COLORREF face)
{
    constexpr int kInset = 2;
    constexpr int kWidth = 2;
    gdi::RECT ring { box.left + kInset, box.top + kInset, box.right - kInset, box.bottom - kInset };
    // The ring takes four pixels each way, so a box 8 wide draws nothing and one 9 wide does.
    if (ring.right - ring.left <= 2 * kWidth || ring.bottom - ring.top <= 2 * kWidth)
        return;
    gdi::COLORREF colour = text;
    if (std::abs(brightness(text) - brightness(face)) < kLeastContrast)
        colour = brightness(face) < 128 ? gdi::RGB(255, 255, 255) : gdi::RGB(0, 0, 0);
    const gdi::UniqueGdiObject brush(gdi::CreateSolidBrush(colour));
    for (int i = 0; i < kWidth; ++i) {
        gdi::FrameRect(dc, &ring, brush.get());
        // FrameRect draws one pixel thick, hence the step inwards.
        ring = { ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1 };
    }
}

} // namespace platform::forms
