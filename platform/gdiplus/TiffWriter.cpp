/*
 * Encodes an image as a one-page TIFF in the caller's vector by letting libtiff write through
 * memory callbacks. The open call hands libtiff a pointer to one output record, and the read,
 * write, seek and size callbacks cast their handle back to it, so they share one position and one
 * set of failure flags. Tags go in first, then the rows from top to bottom, then the directory. An
 * exception must not unwind through libtiff's C code, so a lack of memory during a write is kept
 * as a flag and becomes a status later.
 */
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageWriters.h"
#include "platform/gdiplus/TiffCallbacks.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace platform::gdiplus {

namespace {

// The file as libtiff writes it: in memory, with seeks back to patch offsets.
struct TiffOutput : TiffFailure {
    explicit TiffOutput(std::vector<uint8_t>& bytes)
        : bytes(&bytes)
    {
    }
    // Not owned: this is the caller's vector. Its data() is fetched afresh at each use, as a
    // resize may move the storage.
    std::vector<uint8_t>* bytes;
    // May lie beyond the end of bytes after a seek.
    uint64_t pos = 0;
    bool noMemory = false; // a failure for want of memory
};

TiffOutput& outputOf(thandle_t h)
{
    // The handle must be the TiffOutput pointer given to the open call, since a cast from void* is
    // neither checked nor adjusted.
    return *static_cast<TiffOutput*>(h);
}

tmsize_t readBack(thandle_t h, void* out, tmsize_t count)
{
    TiffOutput& o = outputOf(h);
    const uint64_t size = o.bytes->size();
    // Clips the request to what remains: at position 90 of 100 bytes, a count of 20 gives 10. A
    // negative count or a position past the end gives 0.
    const size_t n
        = size_t(std::min<uint64_t>(uint64_t(std::max<tmsize_t>(count, 0)), o.pos < size ? size - o.pos : 0));
    if (n == 0)
        return 0;
    std::memcpy(out, o.bytes->data() + o.pos, n);
    o.pos += n;
    return tmsize_t(n);
}

tmsize_t writeToMemory(thandle_t h, void* data, tmsize_t count)
{
    TiffOutput& o = outputOf(h);
    if (count <= 0)
        return 0;
    try {
        // The vector grows only when the write runs past its end, so patching an earlier offset
        // keeps what follows. resize fills a gap left by a seek with zeros.
        const uint64_t end = o.pos + uint64_t(count);
        if (end > o.bytes->size())
            o.bytes->resize(size_t(end));
        std::memcpy(o.bytes->data() + o.pos, data, size_t(count));
        o.pos = end;
        return count;
    } catch (const std::bad_alloc&) {
        // Both flags are needed: the row loop in WriteTiff stops on failed, and noMemory then
        // picks the status.
        o.failed = o.noMemory = true;
        return -1;
    }
}

toff_t seekInMemory(thandle_t h, toff_t offset, int whence)
{
    TiffOutput& o = outputOf(h);
    // A backward offset arrives as a huge unsigned number and wraps round: from 100, minus 8 gives
    // 92.
    const uint64_t base = whence == SEEK_CUR ? o.pos : whence == SEEK_END ? o.bytes->size() : 0;
    o.pos = base + offset; // a seek past the end is filled by the next write
    return o.pos;
}

toff_t sizeOf(thandle_t h)
{
    return outputOf(h).bytes->size();
}

uint16_t libtiffCompression(uint32_t compression)
{
    switch (compression) {
    case EncoderValueCompressionCCITT3:
        return COMPRESSION_CCITTFAX3;
    case EncoderValueCompressionCCITT4:
        return COMPRESSION_CCITTFAX4;
    case EncoderValueCompressionRle:
        return COMPRESSION_PACKBITS;
    case EncoderValueCompressionNone:
        return COMPRESSION_NONE;
    default:
        return COMPRESSION_LZW;
    }
}

bool writeTags(TIFF* tif, const GpImage& image, uint32_t compression, uint16_t samples)
{
    const bool bilevel = samples == 1;
    // The strip size must come last, as libtiff works out its default from the layout and
    // compression already set. The chain stops at the first tag refused.
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width())
        && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height())
        && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8)
        && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples)
        && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, bilevel ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB)
        && TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
        && TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT)
        && TIFFSetField(tif, TIFFTAG_COMPRESSION, libtiffCompression(compression))
        && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (samples == 4) {
        // packRow stores colours without multiplying them by alpha, and this tag tells readers so.
        const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
        ok = ok && TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    return ok;
}

void packRow(const ARGB* in, uint32_t width, uint16_t samples, uint8_t* out)
{
    if (samples == 1) {
        // The caller reuses the row buffer and the loop only sets bits, so old ones must be
        // cleared first. Ten pixels take 2 bytes, and pixel 9 is bit 0x40 of the second.
        std::memset(out, 0, (width + 7) / 8);
        for (uint32_t x = 0; x < width; ++x)
            if (!isWhite(in[x])) // min-is-white: a set bit is black
                out[x / 8] |= uint8_t(0x80 >> (x % 8));
        return;
    }
    for (uint32_t x = 0; x < width; ++x, out += samples) {
        out[0] = uint8_t(redOf(in[x]));
        out[1] = uint8_t(greenOf(in[x]));
        out[2] = uint8_t(blueOf(in[x]));
        if (samples == 4)
            out[3] = uint8_t(alphaOf(in[x]));
    }
}

} // namespace

GpStatus WriteTiff(const GpImage& image, uint32_t compression, std::vector<uint8_t>& out)
{
    // Bilevel is tested before alpha. The one number then steers both the tags and the row
    // packing, which must agree.
    const uint16_t samples = isBilevel(image.pixelFormat()) ? 1 : hasAlpha(image.pixelFormat()) ? 4 : 3;
    TiffOutput output(out);
    try {
        out.clear();
        std::vector<uint8_t> row(size_t(image.width()) * samples);
        const TiffOptionsPtr options = quietTiffOptions(output);
        if (!options)
            return OutOfMemory;
        // Declared after output and options, so it is destroyed before them, while the state its
        // callbacks use still exists.
        std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("memory", "wm", &output, readBack,
            writeToMemory, seekInMemory, closeNothing, sizeOf, noMapping, noUnmapping, options.get()));
        if (!tif)
            return output.failed ? GenericError : OutOfMemory;
        if (!writeTags(tif.get(), image, compression, samples))
            return GenericError;
        // Once: over a caller's memory each call reads the whole picture.
        const ArgbSurface& pixels = image.pixels();
        for (uint32_t y = 0; y < image.height() && !output.failed; ++y) {
            packRow(pixels.row(y), image.width(), samples, row.data());
            if (TIFFWriteScanline(tif.get(), row.data(), y, 0) != 1)
                output.failed = true;
        }
        // Writing the directory runs the callbacks too, so failed is read again after it. On
        // failure out may hold part of a file.
        if (output.failed || !TIFFWriteDirectory(tif.get()) || output.failed)
            return output.noMemory ? OutOfMemory : GenericError;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

} // namespace platform::gdiplus
