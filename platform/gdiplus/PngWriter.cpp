/*
 * Encodes an image as PNG into a byte vector in memory. WritePng picks a row layout from the pixel
 * format, then encode converts and writes one row after another through a single scratch buffer.
 * libpng hands its output to writeToMemory, which appends it to the caller's vector. The write
 * state, scratch row and output record live in WritePng, outside encode, so they are released
 * normally after libpng's longjmp.
 */
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageWriters.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace platform::gdiplus {

namespace {

struct PngOutput {
    std::vector<uint8_t>* bytes;
    // Survives the jump out of libpng, so WritePng can tell a failed allocation from another
    // encoding failure.
    bool noMemory = false;
};

void writeToMemory(png_structp png, png_bytep data, size_t count)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        output->bytes->insert(output->bytes->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        output->noMemory = true;
    }
    if (output->noMemory)
        png_error(png, "out of memory"); // outside the handler: the jump leaves no exception behind
}

// Bytes are already in the vector, so there is nothing to flush. Given no flush function, libpng
// would install its default one, which takes the io pointer for a FILE.
void flushNothing(png_structp) { }
void quietMessage(png_structp, png_const_charp) { }

enum class Layout { Gray1, Rgb, Rgba };

void packRow(const ARGB* in, uint32_t width, Layout layout, uint8_t* out)
{
    for (uint32_t x = 0; x < width; ++x) {
        const ARGB c = in[x];
        switch (layout) {
        case Layout::Gray1:
            // The buffer is reused for each row, so a byte is cleared at its first pixel; white
            // bits of the row before would otherwise remain. The leftmost pixel takes the highest
            // bit: pixel 10 is 0x80 >> 2 = 0x20 in byte 1.
            if (x % 8 == 0)
                out[x / 8] = 0;
            if (isWhite(c))
                out[x / 8] |= uint8_t(0x80 >> (x % 8));
            break;
        case Layout::Rgb:
            out[3 * x] = uint8_t(redOf(c));
            out[3 * x + 1] = uint8_t(greenOf(c));
            out[3 * x + 2] = uint8_t(blueOf(c));
            break;
        case Layout::Rgba:
            out[4 * x] = uint8_t(redOf(c));
            out[4 * x + 1] = uint8_t(greenOf(c));
            out[4 * x + 2] = uint8_t(blueOf(c));
            out[4 * x + 3] = uint8_t(alphaOf(c));
            break;
        }
    }
}

// libpng reports failures by longjmp to this function's setjmp; it holds
// nothing with a destructor, so the jump skips none.
bool encode(png_structp png, png_infop info, const ArgbSurface& pixels, Layout layout, uint8_t* row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int colorType = layout == Layout::Gray1 ? PNG_COLOR_TYPE_GRAY
        : layout == Layout::Rgb                   ? PNG_COLOR_TYPE_RGB
                                                  : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, pixels.width(), pixels.height(), layout == Layout::Gray1 ? 1 : 8, colorType,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < pixels.height(); ++y) {
        packRow(pixels.row(y), pixels.width(), layout, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriteState() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

} // namespace

// Replaces the contents of out. After a failure it may hold the part written so far.
GpStatus WritePng(const GpImage& image, std::vector<uint8_t>& out)
{
    const Layout layout = isBilevel(image.pixelFormat()) ? Layout::Gray1
        : hasAlpha(image.pixelFormat())                  ? Layout::Rgba
                                                         : Layout::Rgb;
    PngOutput output { &out };
    try {
        out.clear();
        // Four bytes per pixel suit the widest layout, Rgba; the others use only the front of the
        // buffer.
        std::vector<uint8_t> row(size_t(image.width()) * 4);
        PngWriteState state;
        state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietMessage, quietMessage);
        if (state.png)
            state.info = png_create_info_struct(state.png);
        // A null png leaves info null too, so this one test covers both allocations.
        if (!state.info)
            return OutOfMemory;
        png_set_write_fn(state.png, &output, writeToMemory, flushNothing);
        if (!encode(state.png, state.info, image.pixels(), layout, row.data()))
            return output.noMemory ? OutOfMemory : GenericError;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

} // namespace platform::gdiplus
