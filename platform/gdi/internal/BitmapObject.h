#pragma once

#include "platform/gdi/internal/GdiObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform::gdi {

// A pixel's colour inside the layer: one little-endian word 0xAARRGGBB, the
// layout of a 32-bit DIB. Indexed and monochrome pixels are decoded to it.
using ColorWord = std::uint32_t;

constexpr ColorWord toColorWord(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF toColorref(ColorWord w)
{
    return ((w & 0xFF) << 16) | (w & 0xFF00) | ((w >> 16) & 0xFF);
}

// Largest image the layer makes: sizes stay within the signed 32-bit range,
// as the program's own size arithmetic assumes.
constexpr std::int64_t kMaxImageBytes = 0x7FFFFFFF;

struct PixelLayout {
    int width = 0;
    int height = 0; // always positive
    int bpp = 0;
    bool topDown = true; // row 0 in memory is the top row
    std::size_t stride = 0;

    std::size_t imageBytes() const { return stride * static_cast<std::size_t>(height); }

    // Checks the size and depth (1, 4, 8, 16, 24, 32) and computes the stride
    // with rows padded to alignBytes (4 for DIBs, 2 for device bitmaps); none
    // for a non-positive width, a zero height or an image beyond kMaxImageBytes.
    static std::optional<PixelLayout> make(std::int64_t width, std::int64_t height, int bpp, int alignBytes);
};

// Pixel memory with its format: a DIB section, a device-dependent bitmap
// (monochrome or 32-bit, top-down) or a view over memory of a caller.
class BitmapObject : public GdiObject {
public:
    enum class Storage { DibSection, DeviceBitmap, View };

    // Zero-filled; none when the memory cannot be had.
    static std::shared_ptr<BitmapObject> create(const PixelLayout& layout, Storage storage);
    // Over memory of malloc or calloc, which the object frees (at once when
    // there is no object).
    static std::shared_ptr<BitmapObject> takeOver(const PixelLayout& layout, Storage storage, void* memory);
    // Borrows the memory; the caller keeps it alive while the view is used.
    BitmapObject(const PixelLayout& layout, void* bits);
    // A copy of pixels and colour table with its own memory; none when the
    // memory cannot be had.
    std::shared_ptr<BitmapObject> copy(Storage storage) const;
    ~BitmapObject() override;

    const PixelLayout& layout() const { return layout_; }
    int width() const { return layout_.width; }
    int height() const { return layout_.height; }
    int bpp() const { return layout_.bpp; }
    Storage storage() const { return storage_; }
    bool isDibSection() const { return storage_ == Storage::DibSection; }
    // A monochrome device bitmap: its bits take the colours of the device
    // context it is drawn into or from, not a colour table.
    bool isMonochromeDevice() const { return storage_ == Storage::DeviceBitmap && layout_.bpp == 1; }

    std::uint8_t* bits() const { return bits_; }
    // Row y counted from the top of the picture.
    std::uint8_t* row(int y) const;

    // Colour table of depths up to 8 bits: 2^bpp entries.
    int colorCount() const { return layout_.bpp <= 8 ? 1 << layout_.bpp : 0; }
    std::array<RGBQUAD, 256> colors {};
    // To be called after the colour table changed.
    void colorsChanged() { nearestValid_ = 0; }

    // The bits a pixel value occupies (0xFFFFFFFF for 32 bits).
    std::uint32_t valueMask() const;

    // Raw pixel values of n pixels from (x0, y); the range must lie inside.
    void readValues(int y, int x0, int n, std::uint32_t* out) const;
    void writeValues(int y, int x0, int n, const std::uint32_t* in);

    // Colours of n pixels; a monochrome device bitmap gives zero and one for
    // its two bit values. Depths without alpha read as alpha 0.
    void readColors(int y, int x0, int n, ColorWord* out, ColorWord zero = 0, ColorWord one = 0xFFFFFF) const;
    ColorWord colorOfValue(std::uint32_t value) const;
    // The pixel value that shows colour c best: the nearest colour-table
    // entry, the nearest of black and white for a monochrome device bitmap.
    std::uint32_t valueOfColor(ColorWord c) const;

    bool sameFormatAs(const BitmapObject& other) const;

private:
    BitmapObject(const PixelLayout& layout, Storage storage, std::uint8_t* bits);

    PixelLayout layout_;
    Storage storage_;
    std::uint8_t* bits_;
    mutable std::array<std::uint32_t, 64> nearestCache_ {};
    mutable std::array<ColorWord, 64> nearestKeys_ {};
    mutable std::uint64_t nearestValid_ = 0;
};

} // namespace platform::gdi
