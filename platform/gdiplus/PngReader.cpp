#include "platform/gdiplus/ByteSource.h"
#include "platform/gdiplus/ImageReaders.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::gdiplus {

namespace {

void readFromMemory(png_structp png, png_bytep out, size_t count)
{
    if (static_cast<ByteSource*>(png_get_io_ptr(png))->read(out, count) != count)
        png_error(png, "truncated");
}

void quietWarning(png_structp, png_const_charp) { }

png_voidp countedMalloc(png_structp png, png_alloc_size_t size)
{
    auto& memory = *static_cast<CodecMemory*>(png_get_mem_ptr(png));
    memory.largest = std::max(memory.largest, size_t(size));
    memory.total += size;
    return std::malloc(size);
}

void countedFree(png_structp, png_voidp p)
{
    std::free(p);
}

// libpng allocates and clears a chunk's whole declared length before it reads
// the data, and a length beyond its limit only draws a warning. So no chunk may
// claim more than the file holds, and the chunks that the pixels do not need
// are skipped unread (libpng always reads IHDR and IEND).
constexpr size_t kMaxChunkBytes = 8 << 20;
constexpr png_uint_32 kMaxStoredChunks = 128;
constexpr png_byte kPixelChunks[] = "PLTE\0tRNS\0IDAT";

void limitChunks(png_structp png, size_t fileSize)
{
    png_set_chunk_malloc_max(png, std::min(fileSize, kMaxChunkBytes));
    png_set_chunk_cache_max(png, kMaxStoredChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kPixelChunks, 3);
}

// libpng reports failures by longjmp to these two functions' setjmp. They hold
// nothing with a destructor, so the jump skips none.
bool readHeader(
    png_structp png, png_infop info, size_t fileSize, uint32_t& width, uint32_t& height, bool& alpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    limitChunks(png, fileSize);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);

    png_set_expand(png);
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    png_set_bgr(png); // B, G, R, A in memory: one little-endian ARGB value
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(width) * 4;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

DecodeStatus readPng(std::span<const uint8_t> bytes, DecodedImage& out)
{
    CodecMemory memory;
    return readPng(bytes, out, memory);
}

DecodeStatus readPng(std::span<const uint8_t> bytes, DecodedImage& out, CodecMemory& memory)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return notMine();
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        auto be32 = [&](size_t at) {
            return uint64_t(bytes[at]) << 24 | uint64_t(bytes[at + 1]) << 16 | uint64_t(bytes[at + 2]) << 8
                | bytes[at + 3];
        };
        if (be32(16) != 0 && be32(20) != 0 && !sizeAllowed(be32(16), be32(20)))
            return tooLarge();
    }
    PngReadState state;
    state.png = png_create_read_struct_2(
        PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning, &memory, countedMalloc, countedFree);
    if (!state.png)
        return noMemory();
    state.info = png_create_info_struct(state.png);
    if (!state.info)
        return noMemory();
    // The error function stays libpng's default, which longjmps; only its
    // message on stderr is silenced.
    png_set_error_fn(
        state.png, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); }, quietWarning);
    ByteSource input { bytes };
    png_set_read_fn(state.png, &input, readFromMemory);

    uint32_t width = 0, height = 0;
    bool alpha = false;
    if (!readHeader(state.png, state.info, bytes.size(), width, height, alpha))
        return damaged("damaged PNG header");
    if (!sizeAllowed(width, height))
        return tooLarge();
    auto surface = ArgbSurface::create(width, height);
    if (!surface)
        return noMemory();
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(surface->row(y));
    if (!readRows(state.png, state.info, rows.data()))
        return damaged("damaged or truncated PNG data");

    out.rawFormat = RawFormat::PNG;
    out.pixelFormat = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    out.pixels = std::move(*surface);
    return {};
}

} // namespace platform::gdiplus
