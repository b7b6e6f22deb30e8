#include "platform/gdiplus/ImageReaders.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
// after jpeglib.h: its message list depends on the library's configuration
#include <jerror.h>

#include <csetjmp>
#include <vector>

namespace platform::gdiplus {

namespace {

// Progressive files may repeat scans without end; real files have a few dozen.
constexpr int kMaxScans = 1000;

struct JpegErrors {
    jpeg_error_mgr mgr; // first: libjpeg hands out its address
    jmp_buf jump;
    bool dataDamaged = false;
};

[[noreturn]] void jumpOut(j_common_ptr c)
{
    longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1);
}

// libjpeg repairs damaged or missing data with grey and goes on; such a file
// counts as damaged here. Other warnings (extra bytes between markers, an
// unknown JFIF revision) do not spoil the picture.
void noteWarning(j_common_ptr c, int level)
{
    if (level != -1)
        return;
    switch (c->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        reinterpret_cast<JpegErrors*>(c->err)->dataDamaged = true;
        break;
    default:
        break;
    }
}

void limitScans(j_common_ptr c)
{
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMaxScans)
        jumpOut(c);
}

struct JpegReadState {
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    jpeg_progress_mgr progress {};
    bool created = false;
    ~JpegReadState()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// libjpeg reports failures by longjmp to these functions' setjmp; they hold
// nothing with a destructor.
bool readHeader(JpegReadState& s, std::span<const uint8_t> bytes)
{
    if (setjmp(s.errors.jump))
        return false;
    jpeg_create_decompress(&s.info);
    s.created = true;
    s.info.progress = &s.progress;
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    return !s.errors.dataDamaged;
}

// Adobe writes CMYK inverted (0 = full ink); others write it plain.
void cmykToArgb(const uint8_t* in, ARGB* out, uint32_t width, bool inverted)
{
    for (uint32_t x = 0; x < width; ++x, in += 4) {
        uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        out[x] = makeArgb(255, mul255(c, k), mul255(m, k), mul255(y, k));
    }
}

bool readRows(JpegReadState& s, ArgbSurface& surface, uint8_t* cmykRow)
{
    if (setjmp(s.errors.jump))
        return false;
    jpeg_start_decompress(&s.info);
    if (s.info.output_width != surface.width() || s.info.output_height != surface.height())
        return false;
    while (s.info.output_scanline < s.info.output_height) {
        const uint32_t y = s.info.output_scanline;
        JSAMPROW row = cmykRow ? cmykRow : reinterpret_cast<JSAMPROW>(surface.row(y));
        if (jpeg_read_scanlines(&s.info, &row, 1) != 1)
            return false;
        if (cmykRow)
            cmykToArgb(cmykRow, surface.row(y), surface.width(), s.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&s.info);
    return !s.errors.dataDamaged;
}

} // namespace

DecodeStatus readJpeg(std::span<const uint8_t> bytes, DecodedImage& out)
{
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return notMine();
    JpegReadState state;
    state.info.err = jpeg_std_error(&state.errors.mgr);
    state.errors.mgr.error_exit = jumpOut;
    state.errors.mgr.emit_message = noteWarning;
    state.errors.mgr.output_message = [](j_common_ptr) {};
    state.progress.progress_monitor = limitScans;
    if (!readHeader(state, bytes))
        return damaged("damaged JPEG header");
    if (!sizeAllowed(state.info.image_width, state.info.image_height))
        return tooLarge();
    auto surface = ArgbSurface::create(state.info.image_width, state.info.image_height);
    if (!surface)
        return noMemory();
    std::vector<uint8_t> cmykRow;
    if (state.info.out_color_space == JCS_CMYK)
        cmykRow.resize(size_t(surface->width()) * 4);
    if (!readRows(state, *surface, cmykRow.empty() ? nullptr : cmykRow.data()))
        return damaged("damaged or truncated JPEG data");

    out.rawFormat = RawFormat::JPEG;
    out.pixelFormat = PixelFormat24bppRGB;
    out.pixels = std::move(*surface);
    return {};
}

} // namespace platform::gdiplus
