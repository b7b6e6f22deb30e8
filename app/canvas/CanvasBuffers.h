#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <optional>

// One off-screen buffer: a memory device context with its bitmap. The
// rectangles are what drawing touched since the buffer was last filled,
// copied out of or blitted, gathered from the context's bounds.
struct OffscreenBuffer {
    platform::gdi::HDC dc = 0;
    platform::gdi::HBITMAP bitmap = 0;
    platform::gdi::HGDIOBJ previous = 0;
    int32_t width = 0, height = 0;

    platform::gdi::RECT sinceFill {};
    platform::gdi::RECT sinceCopy {};
    platform::gdi::RECT sinceBlit {};
};

// The canvas's two buffers of the zoomed canvas size: the composite holds
// the drawing, the work buffer a copy of it with the transient overlays; only
// the work buffer is shown. A buffer that cannot be made (no reference
// context, no memory, or a size beyond the layer's picture limit) stays
// released, with size 0, and copies and blits with it copy nothing.
class CanvasBuffers {
public:
    CanvasBuffers() = default;
    ~CanvasBuffers();
    CanvasBuffers(const CanvasBuffers&) = delete;
    CanvasBuffers& operator=(const CanvasBuffers&) = delete;

    OffscreenBuffer CompositeBuffer;
    OffscreenBuffer WorkBuffer;

    // Sizes in pixels of the zoomed canvas. fill: the OLE colour the new
    // bitmap is painted in, none in board mode. A composite of the size it
    // already has keeps its bitmap and repaints only what was drawn on it
    // since its last fill, which leaves the same pixels as a new one.
    void CreateCompositeBuffer(
        platform::gdi::HDC reference, int32_t width, int32_t height, std::optional<uint32_t> fill);
    // fill: the reference's back colour, which bounds the fill with the
    // context's default brush; none in board mode.
    void CreateWorkBuffer(
        platform::gdi::HDC reference, int32_t width, int32_t height, std::optional<uint32_t> fill);
    void DestroyCompositeBuffer() { destroy(CompositeBuffer); }
    void DestroyWorkBuffer() { destroy(WorkBuffer); }

    // A width or height of 0 or less stands for the buffer's. The whole
    // copy takes only what differs since the last one.
    void CopyCompositeToWork(
        int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, int32_t DestX, int32_t DestY);
    // The area of target that changed (target pixels, right and bottom
    // exclusive), empty when nothing was copied. The whole blit takes only
    // what the work buffer changed since the last whole blit onto the same
    // target.
    platform::gdi::RECT BlitWorkBuffer(platform::gdi::HDC target, int32_t SrcX, int32_t SrcY, int32_t Width,
        int32_t Height, int32_t DestX, int32_t DestY);
    // The next whole blit copies the whole work buffer (the target lost what
    // it showed).
    void TargetLost();

private:
    bool make(OffscreenBuffer& buffer, platform::gdi::HDC reference, int32_t width, int32_t height);
    static void destroy(OffscreenBuffer& buffer);
    static void collect(OffscreenBuffer& buffer);
    platform::gdi::HDC lastTarget_ = 0;
    // The fill of the composite's bitmap.
    std::optional<uint32_t> compositeFill_;
};
