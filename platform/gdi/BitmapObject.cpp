/*
 * Stores a bitmap's pixels as packed rows and converts between raw pixel values and 0xRRGGBB
 * colours. A PixelLayout fixes the row size first, and a bitmap is then built on memory it
 * allocates, takes over or merely views; the storage kind decides whether the destructor frees it.
 * Pixel access goes through row, which hides the order of the rows. Colour reading is layered on
 * readValues, with the colour table giving the meaning of values of 8 bits or fewer.
 */
#include "platform/gdi/internal/BitmapObject.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::gdi {

std::optional<PixelLayout> PixelLayout::make(std::int64_t width, std::int64_t height, int bpp, int alignBytes)
{
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return std::nullopt;
    if (alignBytes != 2 && alignBytes != 4)
        return std::nullopt;
    // Only the size of a negative height counts; topDown is not set here.
    if (height < 0)
        height = -height;
    // Refusing 0 also protects the division by height below.
    if (width <= 0 || height <= 0 || width > kMaxImageBytes || height > kMaxImageBytes)
        return std::nullopt;
    const std::int64_t alignBits = alignBytes * 8;
    // Rounds the row's bits up to whole alignment units: 3 pixels of 1 bit take 2 bytes with
    // 2-byte alignment and 4 with 4-byte alignment; 5 pixels of 24 bits (15 bytes) take 16 with
    // either.
    const std::int64_t stride = (width * bpp + alignBits - 1) / alignBits * alignBytes;
    // Dividing the limit gives the same answer as testing stride * height, without a product that
    // could overflow.
    if (stride > kMaxImageBytes / height)
        return std::nullopt;
    PixelLayout layout;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.bpp = bpp;
    layout.stride = static_cast<std::size_t>(stride);
    return layout;
}

std::shared_ptr<BitmapObject> BitmapObject::create(const PixelLayout& layout, Storage storage)
{
    // calloc makes every pixel start as 0 and matches the free in the destructor.
    auto* memory = static_cast<std::uint8_t*>(std::calloc(layout.imageBytes(), 1));
    if (!memory)
        return nullptr;
    return std::shared_ptr<BitmapObject>(new BitmapObject(layout, storage, memory));
}

std::shared_ptr<BitmapObject> BitmapObject::takeOver(const PixelLayout& layout, Storage storage, void* memory)
{
    // Takes ownership before the checks, so the memory is freed on a refusal or if new throws; the
    // caller gives it up in every case. It must come from malloc or calloc.
    std::unique_ptr<void, decltype(&std::free)> owned(memory, &std::free);
    if (!memory || storage == Storage::View)
        return nullptr;
    auto* bitmap = new BitmapObject(layout, storage, static_cast<std::uint8_t*>(owned.get()));
    owned.release();
    return std::shared_ptr<BitmapObject>(bitmap);
}

BitmapObject::BitmapObject(const PixelLayout& layout, Storage storage, std::uint8_t* bits)
    : GdiObject(ObjectKind::Bitmap)
    , layout_(layout)
    , storage_(storage)
    , bits_(bits)
{
}

// The pixels belong to someone else and must outlive this object.
BitmapObject::BitmapObject(const PixelLayout& layout, void* bits)
    : BitmapObject(layout, Storage::View, static_cast<std::uint8_t*>(bits))
{
}

std::shared_ptr<BitmapObject> BitmapObject::copy(Storage storage) const
{
    auto result = create(layout_, storage);
    if (!result)
        return nullptr;
    std::memcpy(result->bits_, bits_, layout_.imageBytes());
    // The colour table is held apart from the pixels, so it needs its own copy. The nearest-colour
    // cache is not carried over.
    result->colors = colors;
    return result;
}

BitmapObject::~BitmapObject()
{
    if (storage_ != Storage::View)
        std::free(bits_);
}

std::uint8_t* BitmapObject::row(int y) const
{
    // Rows are stored bottom up unless topDown is set: with height 10, row 0 is the stored row 9.
    // y is not checked.
    const int stored = layout_.topDown ? y : layout_.height - 1 - y;
    return bits_ + static_cast<std::size_t>(stored) * layout_.stride;
}

std::uint32_t BitmapObject::valueMask() const
{
    switch (layout_.bpp) {
    case 32:
        return 0xFFFFFFFF;
    case 24:
        return 0xFFFFFF;
    case 16:
        // 16-bit pixels use five bits a channel, leaving the top bit unused.
        return 0x7FFF;
    default:
        // Gives 1, 0xF or 0xFF for 1, 4 or 8 bits. 32 has its own case because shifting a 32-bit 1
        // by 32 is undefined.
        return (1u << layout_.bpp) - 1;
    }
}

// The caller keeps x0 and x0 + n within the row; nothing is checked here.
void BitmapObject::readValues(int y, int x0, int n, std::uint32_t* out) const
{
    const std::uint8_t* p = row(y);
    switch (layout_.bpp) {
    case 32:
        std::memcpy(out, p + static_cast<std::size_t>(x0) * 4, static_cast<std::size_t>(n) * 4);
        break;
    case 24:
        p += static_cast<std::size_t>(x0) * 3;
        for (int i = 0; i < n; ++i, p += 3)
            out[i] = p[0] | (p[1] << 8) | (p[2] << 16);
        break;
    case 16:
        p += static_cast<std::size_t>(x0) * 2;
        for (int i = 0; i < n; ++i, p += 2)
            out[i] = (p[0] | (p[1] << 8)) & 0x7FFF;
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            out[i] = p[x0 + i];
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            // The left pixel of a pair is in the high half: x = 5 is the low half of byte 2.
            out[i] = (x & 1) ? (p[x >> 1] & 0x0F) : (p[x >> 1] >> 4);
        }
        break;
    default:
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            // The leftmost pixel is the top bit: x = 10 is in byte 1, shifted down by 5.
            out[i] = (p[x >> 3] >> (7 - (x & 7))) & 1;
        }
        break;
    }
}

void BitmapObject::writeValues(int y, int x0, int n, const std::uint32_t* in)
{
    std::uint8_t* p = row(y);
    switch (layout_.bpp) {
    case 32:
        std::memcpy(p + static_cast<std::size_t>(x0) * 4, in, static_cast<std::size_t>(n) * 4);
        break;
    case 24:
        p += static_cast<std::size_t>(x0) * 3;
        for (int i = 0; i < n; ++i, p += 3) {
            p[0] = static_cast<std::uint8_t>(in[i]);
            p[1] = static_cast<std::uint8_t>(in[i] >> 8);
            p[2] = static_cast<std::uint8_t>(in[i] >> 16);
        }
        break;
    case 16:
        p += static_cast<std::size_t>(x0) * 2;
        for (int i = 0; i < n; ++i, p += 2) {
            p[0] = static_cast<std::uint8_t>(in[i]);
            p[1] = static_cast<std::uint8_t>((in[i] >> 8) & 0x7F);
        }
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            p[x0 + i] = static_cast<std::uint8_t>(in[i]);
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            std::uint8_t& b = p[x >> 1];
            // Two pixels share the byte, so the neighbour's half is kept.
            b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (in[i] & 0x0F))
                        : static_cast<std::uint8_t>((b & 0x0F) | ((in[i] & 0x0F) << 4));
        }
        break;
    default:
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            if (in[i] & 1)
                p[x >> 3] |= bit;
            else
                p[x >> 3] &= static_cast<std::uint8_t>(~bit);
        }
        break;
    }
}

ColorWord BitmapObject::colorOfValue(std::uint32_t value) const
{
    switch (layout_.bpp) {
    case 32:
        return value;
    case 24:
        return value & 0xFFFFFF;
    case 16: {
        const std::uint32_t r = (value >> 10) & 0x1F, g = (value >> 5) & 0x1F, b = value & 0x1F;
        // Widens five bits to eight by repeating the top bits below, so 31 becomes 255 rather than
        // 248, and 16 becomes 132.
        return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
    default: {
        const RGBQUAD& q = colors[value & 0xFF];
        return (static_cast<ColorWord>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    }
    }
}

void BitmapObject::readColors(int y, int x0, int n, ColorWord* out, ColorWord zero, ColorWord one) const
{
    // out first receives the raw values and is then converted in place, so no second buffer is
    // needed.
    readValues(y, x0, n, out);
    if (layout_.bpp == 32)
        return;
    if (isMonochromeDevice()) {
        // Here the two colours come from the caller, not from the colour table.
        for (int i = 0; i < n; ++i)
            out[i] = out[i] ? one : zero;
        return;
    }
    for (int i = 0; i < n; ++i)
        out[i] = colorOfValue(out[i]);
}

std::uint32_t BitmapObject::valueOfColor(ColorWord c) const
{
    switch (layout_.bpp) {
    case 32:
        return c;
    case 24:
        return c & 0xFFFFFF;
    case 16:
        // Keeps the top five bits of each channel: 0xFF8040 gives 31, 16 and 8, packed as 0x7E08.
        return (((c >> 19) & 0x1F) << 10) | (((c >> 11) & 0x1F) << 5) | ((c >> 3) & 0x1F);
    default:
        break;
    }
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // The limit is half of 3 * 256: a grey of 128 sums to 384 and gives 1, while 127 sums to 381
    // and gives 0.
    if (isMonochromeDevice())
        return r + g + b >= 384 ? 1 : 0;
    c &= 0xFFFFFF;
    // A cache of 64 slots spares repeated searches. Different colours can share a slot, so the
    // stored key is compared, and the valid bit marks slots that have been filled. Entries hold
    // only for the present colour table: code that changes colors must clear nearestValid_.
    const unsigned slot = (c ^ (c >> 7) ^ (c >> 15)) & 63;
    if ((nearestValid_ >> slot) & 1 && nearestKeys_[slot] == c)
        return nearestCache_[slot];
    std::uint32_t best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < colorCount(); ++i) {
        const int dr = colors[i].rgbRed - r, dg = colors[i].rgbGreen - g, db = colors[i].rgbBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison gives a tie to the lowest index. With no colours the result is 0.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint32_t>(i);
            if (distance == 0)
                break;
        }
    }
    nearestKeys_[slot] = c;
    nearestCache_[slot] = best;
    nearestValid_ |= std::uint64_t { 1 } << slot;
    return best;
}

bool BitmapObject::sameFormatAs(const BitmapObject& other) const
{
    if (layout_.bpp != other.layout_.bpp || isMonochromeDevice() != other.isMonochromeDevice())
        return false;
    // Above 8 bits no colour table takes part, and a monochrome device bitmap gets its colours
    // from the caller, so the tables need not match.
    if (layout_.bpp > 8 || isMonochromeDevice())
        return true;
    // Compares whole entries in order, so the same colours in another order count as a different
    // format.
    return std::memcmp(colors.data(), other.colors.data(), sizeof(RGBQUAD) * colorCount()) == 0;
}

} // namespace platform::gdi
