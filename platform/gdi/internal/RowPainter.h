#pragma once

#include "platform/gdi/internal/DcObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::gdi {

// Writes runs of pixels into a device context's target with one ternary
// raster operation, the pattern coming from a brush or one colour. It keeps
// the bounds of what it touched and reports them to the device context when
// it ends.
class RowPainter {
public:
    RowPainter(const DcObject& dc, BitmapObject& target, std::uint8_t code);
    ~RowPainter();
    RowPainter(const RowPainter&) = delete;
    RowPainter& operator=(const RowPainter&) = delete;

    // The pattern: a brush (a null brush paints nothing), or one colour.
    void useBrush(const BrushObject* brush);
    void useColor(COLORREF color);

    // Paints [x0, x1) of row y, which must lie inside the target; source
    // holds x1 - x0 values in the target's format when the operation uses it.
    void paint(int y, int x0, int x1, const std::uint32_t* source = nullptr);
    // Paints what is visible of [x0, x1) on row y: no source.
    void paintVisible(int y, long long x0, long long x1);

    // The value each painted pixel takes when the operation stores one
    // colour without reading anything; none otherwise.
    std::optional<std::uint32_t> storedValue() const;
    // Adds an area written past paint() to what the painter reports.
    void touch(const RECT& area);

    BitmapObject& target() const { return target_; }
    std::uint8_t code() const { return code_; }

private:
    const DcObject& dc_;
    BitmapObject& target_;
    std::uint8_t code_;
    const BrushObject* brush_ = nullptr;
    bool paintsNothing_ = false;
    std::uint32_t solid_ = 0;
    std::vector<std::uint32_t> dest_;
    std::vector<std::uint32_t> result_;
    std::vector<std::uint32_t> pattern_;
    std::vector<ColorWord> colors_;
    std::vector<std::uint8_t> covered_;
    RECT touched_ {};
};

} // namespace platform::gdi
