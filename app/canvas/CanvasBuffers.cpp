/*
 * Keeps two memory bitmaps and moves only changed pixels between them and on to a target. GDI
 * gathers the bounds of what is drawn into each context, and collect() folds them into three
 * rectangles per buffer: for the refill, the composite-to-work copy and the blit. The whole copy
 * and the whole blit each empty their own rectangle, so a change dealt with for one is still
 * pending for the other. The rectangles lag behind the drawing until collect() has run, so it has
 * to come before they are read.
 */
#include "app/canvas/CanvasBuffers.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdiplus/ArgbSurface.h"
#include "platform/ole/OleColor.h"

#include <algorithm>

namespace gdi = platform::gdi;
using gdi::RECT;

namespace {

bool empty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// An empty side is skipped rather than joined, as a zeroed rectangle would stretch the union to
// the origin: {} with {10, 10, 20, 20} gives {10, 10, 20, 20}, not {0, 0, 20, 20}.
void unite(RECT& into, const RECT& r)
{
    if (empty(r))
        return;
    if (empty(into))
        into = r;
    else
        into = { std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
            std::max(into.bottom, r.bottom) };
}

RECT clipped(RECT r, int32_t width, int32_t height)
{
    r = { std::max<gdi::LONG>(r.left, 0), std::max<gdi::LONG>(r.top, 0), std::min<gdi::LONG>(r.right, width),
        std::min<gdi::LONG>(r.bottom, height) };
    return empty(r) ? RECT {} : r;
}

// The RGB of an OLE colour; black for one that does not translate.
gdi::COLORREF rgbOf(uint32_t oleColour)
{
    platform::ole::COLORREF rgb = 0;
    if (platform::ole::OleTranslateColor(oleColour, &rgb) != platform::ole::S_OK)
        return 0;
    return rgb;
}

// A flood fill from (0, 0) of a new, black bitmap, bounded by the colour
// `border`, paints all of it unless the border is black, where it paints
// nothing: so the area gets the brush unless the border is black.
void paintAsFlooded(gdi::HDC dc, const RECT& area, gdi::COLORREF border, gdi::HBRUSH brush)
{
    if (border != 0)
        gdi::FillRect(dc, &area, brush);
}

} // namespace

CanvasBuffers::~CanvasBuffers()
{
    destroy(WorkBuffer);
    destroy(CompositeBuffer);
}

void CanvasBuffers::destroy(OffscreenBuffer& buffer)
{
    if (buffer.dc) {
        // GDI does not delete a bitmap while it is selected into a context, so the previous one
        // goes back first.
        gdi::SelectObject(buffer.dc, buffer.previous);
        gdi::DeleteObject(buffer.bitmap);
        gdi::DeleteDC(buffer.dc);
    } else if (buffer.bitmap)
        gdi::DeleteObject(buffer.bitmap);
    // With the handles at zero a second call does nothing, so make() and the destructor can call
    // this on a buffer already released.
    buffer = OffscreenBuffer {};
}

bool CanvasBuffers::make(OffscreenBuffer& buffer, gdi::HDC reference, int32_t width, int32_t height)
{
    destroy(buffer);
    if (reference == 0 || width <= 0 || height <= 0)
        return false;
    // Larger than any picture the layer makes: the memory would be promised
    // and then missing.
    if (!platform::gdiplus::sizeAllowed(uint64_t(width), uint64_t(height)))
        return false;
    buffer.dc = gdi::CreateCompatibleDC(reference);
    if (!buffer.dc)
        return false;
    buffer.bitmap = gdi::CreateCompatibleBitmap(reference, width, height);
    if (!buffer.bitmap) {
        destroy(buffer);
        return false;
    }
    buffer.previous = gdi::SelectObject(buffer.dc, buffer.bitmap);
    buffer.width = width;
    buffer.height = height;
    // Switches the gathering of bounds on; without it collect() would find nothing to fold in.
    gdi::SetBoundsRect(buffer.dc, nullptr, gdi::DCB_ENABLE | gdi::DCB_RESET);
    const RECT whole { 0, 0, width, height };
    // Nothing of the new bitmap has been copied or shown yet, so the next whole copy and whole
    // blit must take all of it.
    buffer.sinceCopy = buffer.sinceBlit = whole;
    return true;
}

void CanvasBuffers::collect(OffscreenBuffer& buffer)
{
    RECT touched {};
    // Reading the bounds also resets them. Each stretch of drawing is therefore reported once, and
    // has to be entered in all three rectangles here or it is lost to the one left out.
    if (!buffer.dc || gdi::GetBoundsRect(buffer.dc, &touched, gdi::DCB_RESET) != gdi::DCB_SET)
        return;
    touched = clipped(touched, buffer.width, buffer.height);
    unite(buffer.sinceFill, touched);
    unite(buffer.sinceCopy, touched);
    unite(buffer.sinceBlit, touched);
}

void CanvasBuffers::CreateCompositeBuffer(
    gdi::HDC reference, int32_t width, int32_t height, std::optional<uint32_t> fill)
{
    OffscreenBuffer& buffer = CompositeBuffer;
    const gdi::COLORREF colour = fill ? rgbOf(*fill) : 0;
    gdi::UniqueGdiObject brush(gdi::CreateSolidBrush(colour));
    // A null reference does not reuse the bitmap: it falls through to make(), which releases the
    // buffer.
    if (buffer.dc && reference != 0 && buffer.width == width && buffer.height == height) {
        collect(buffer);
        // Another fill, or none in board mode, goes over the whole.
        const RECT area = fill == compositeFill_ ? buffer.sinceFill : RECT { 0, 0, width, height };
        compositeFill_ = fill;
        if (!empty(area)) {
            // Black is what a new bitmap starts with. It is needed even with a fill, because
            // paintAsFlooded paints nothing for black and board mode skips the painting
            // altogether.
            gdi::BitBlt(buffer.dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0,
                0, gdi::BLACKNESS);
            if (fill)
                paintAsFlooded(buffer.dc, area, colour, static_cast<gdi::HBRUSH>(brush.get()));
            // The repaint itself shows up in the bounds, so this passes the refilled area on to
            // the next copy and blit. sinceFill is emptied only afterwards, as collect() has just
            // added the same area to it.
            collect(buffer);
        }
        buffer.sinceFill = {};
        return;
    }
    if (!make(buffer, reference, width, height))
        return;
    compositeFill_ = fill;
    if (fill) {
        const RECT whole { 0, 0, width, height };
        paintAsFlooded(buffer.dc, whole, colour, static_cast<gdi::HBRUSH>(brush.get()));
    }
    collect(buffer);
    buffer.sinceFill = {};
}

// Unlike the composite, this bitmap is made anew on each call, even at the same size, so the next
// whole copy and blit start from scratch.
void CanvasBuffers::CreateWorkBuffer(
    gdi::HDC reference, int32_t width, int32_t height, std::optional<uint32_t> fill)
{
    OffscreenBuffer& buffer = WorkBuffer;
    if (!make(buffer, reference, width, height))
        return;
    if (fill) {
        const RECT whole { 0, 0, width, height };
        paintAsFlooded(
            buffer.dc, whole, rgbOf(*fill), static_cast<gdi::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH)));
    }
    collect(buffer);
}

void CanvasBuffers::CopyCompositeToWork(
    int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, int32_t DestX, int32_t DestY)
{
    OffscreenBuffer& from = CompositeBuffer;
    OffscreenBuffer& to = WorkBuffer;
    if (!from.dc || !to.dc)
        return;
    collect(from);
    // Overlays drawn on the work buffer count as differences too: copying the composite over them
    // is what erases them.
    collect(to);
    const bool whole = Width <= 0 && Height <= 0 && SrcX == 0 && SrcY == 0 && DestX == 0 && DestY == 0;
    if (!whole) {
        // A partial copy clears neither sinceCopy. Its destination is added to the work buffer's,
        // so the next whole copy still covers whatever may differ.
        gdi::BitBlt(to.dc, DestX, DestY, Width <= 0 ? from.width : Width, Height <= 0 ? from.height : Height,
            from.dc, SrcX, SrcY, gdi::SRCCOPY);
        collect(to);
        return;
    }
    // Outside what either side changed since the last whole copy, the two
    // are alike already.
    RECT area = from.sinceCopy;
    unite(area, to.sinceCopy);
    area = clipped(area, std::min(from.width, to.width), std::min(from.height, to.height));
    if (!empty(area))
        gdi::BitBlt(to.dc, area.left, area.top, area.right - area.left, area.bottom - area.top, from.dc,
            area.left, area.top, gdi::SRCCOPY);
    // Puts the copied area into sinceBlit so that it reaches the target. It must run before
    // sinceCopy is cleared, or the next whole copy would repeat this area.
    collect(to);
    from.sinceCopy = {};
    to.sinceCopy = {};
}

RECT CanvasBuffers::BlitWorkBuffer(
    gdi::HDC target, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, int32_t DestX, int32_t DestY)
{
    OffscreenBuffer& from = WorkBuffer;
    if (!from.dc || target == 0)
        return {};
    collect(from);
    const bool whole = Width <= 0 && Height <= 0 && SrcX == 0 && SrcY == 0 && DestX == 0 && DestY == 0;
    // Used as it stands for a partial blit, which leaves sinceBlit alone: DestX 10 and Width 0
    // with a buffer 200 wide cover 10 to 210.
    RECT area { DestX, DestY, DestX + (Width <= 0 ? from.width : Width),
        DestY + (Height <= 0 ? from.height : Height) };
    if (whole) {
        // sinceBlit tells the difference to one target only; another handle has not received the
        // earlier blits, so it gets the whole buffer.
        if (target != lastTarget_)
            from.sinceBlit = { 0, 0, from.width, from.height };
        lastTarget_ = target;
        area = from.sinceBlit;
        from.sinceBlit = {};
        if (empty(area))
            return {};
        SrcX = area.left;
        SrcY = area.top;
    }
    if (!gdi::BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, from.dc,
            SrcX, SrcY, gdi::SRCCOPY))
        return {};
    return area;
}

void CanvasBuffers::TargetLost()
{
    // BlitWorkBuffer turns a null target away before comparing, so the next target it accepts
    // differs from 0 and gets everything.
    lastTarget_ = 0;
}
