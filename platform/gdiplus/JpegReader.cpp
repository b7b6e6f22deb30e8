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
};

[[noreturn]] void jumpOut(j_common_ptr c)
{
    longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1);
}

// libjpeg repairs damaged or missing entropy data with grey and goes on; such
// a file counts as damaged here, and reading stops at once rather than filling
// the rest of a large picture. Other warnings (extra bytes between markers, an
// odd progression, an unknown JFIF revision) do not spoil the picture.
void noteWarning(j_common_ptr c, int level)
{
    const int code = c->err->msg_code;
    if (level == -1
        && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE
            || code == JWRN_ARITH_BAD_CODE || code == JWRN_MUST_RESYNC))
        jumpOut(c);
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
    return true;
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
    return true;
}

// libjpeg-turbo decodes at 1/2, 1/4 and 1/8 for little more than the cost
// of reading the data: the smallest of them whose sides stay at least
// minSide (0: whole).
void chooseScale(JpegReadState& s, uint32_t minSide)
{
    if (setjmp(s.errors.jump))
        return;
    for (unsigned denom : { 8u, 4u, 2u }) {
        if (minSide == 0)
            break;
        s.info.scale_num = 1;
        s.info.scale_denom = denom;
        jpeg_calc_output_dimensions(&s.info);
        if (s.info.output_width >= minSide && s.info.output_height >= minSide)
            return;
    }
    s.info.scale_num = 1;
    s.info.scale_denom = 1;
    jpeg_calc_output_dimensions(&s.info);
}

DecodeStatus readJpegAt(std::span<const uint8_t> bytes, DecodedImage& out, uint32_t minSide)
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
    chooseScale(state, minSide);
    auto surface = ArgbSurface::create(state.info.output_width, state.info.output_height);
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

} // namespace

DecodeStatus readJpeg(std::span<const uint8_t> bytes, DecodedImage& out)
{
    return readJpegAt(bytes, out, 0);
}

DecodeStatus readJpegScaled(std::span<const uint8_t> bytes, uint32_t minSide, DecodedImage& out)
{
    return readJpegAt(bytes, out, minSide);
}

} // namespace platform::gdiplus
