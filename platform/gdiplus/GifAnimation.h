#pragma once

#include "platform/gdiplus/ArgbSurface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gdiplus {

// The frames of a GIF as the file holds them (indices and a colour table each),
// composed onto the canvas only when a frame is selected, as the frames'
// disposal methods ask. Stepping forward draws one frame; going back starts
// again from the first. Copies share the frames.
class GifAnimation {
public:
    enum Disposal : uint8_t { DisposeNone = 0, KeepFrame = 1, RestoreBackground = 2, RestorePrevious = 3 };

    struct Frame {
        int32_t left = 0;
        int32_t top = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        std::unique_ptr<uint8_t[]> indices; // width x height, rows top-down
        std::array<ARGB, 256> colours {}; // the transparent index and unused entries have alpha 0
        uint8_t disposal = DisposeNone;
        int32_t delay = 0; // hundredths of a second, as stored
    };

    GifAnimation(uint32_t width, uint32_t height, std::vector<Frame> frames);

    const Frame& frame(uint32_t index) const { return (*frames_)[index]; }
    uint32_t frameCount() const { return static_cast<uint32_t>(frames_->size()); }
    std::vector<int32_t> delays() const;

    // Makes canvas (of the animation's size) show frame index; false when the
    // index is out of range. The first call takes the canvas as all
    // transparent. Throws std::bad_alloc when memory is missing.
    bool render(uint32_t index, ArgbSurface& canvas);

private:
    // The part of a frame that lies on the canvas, in canvas coordinates.
    struct Span {
        uint32_t x0, y0, x1, y1;
    };
    Span onCanvas(const Frame& frame) const;
    void draw(const Frame& frame, ArgbSurface& canvas) const;

    uint32_t width_;
    uint32_t height_;
    std::shared_ptr<const std::vector<Frame>> frames_;
    int64_t drawn_ = -1; // the last frame drawn onto the canvas
    bool canvasClear_ = true; // nothing drawn yet, so a large canvas needs no clearing
    std::vector<ARGB> under_; // what the last frame covered, when its disposal restores it
};

} // namespace platform::gdiplus
