#include "platform/gdiplus/ByteSource.h"
#include "platform/gdiplus/ImageReaders.h"
#include "platform/gdiplus/TiffCallbacks.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace platform::gdiplus {

namespace {

constexpr tmsize_t kMaxSingleAlloc = tmsize_t(1) << 28;

struct TiffInput : ByteSource, TiffFailure { };

TiffInput& inputOf(thandle_t h)
{
    return *static_cast<TiffInput*>(h);
}

tmsize_t readFromMemory(thandle_t h, void* out, tmsize_t count)
{
    return count > 0 ? tmsize_t(inputOf(h).read(out, size_t(count))) : 0;
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekInMemory(thandle_t h, toff_t offset, int whence)
{
    TiffInput& in = inputOf(h);
    const uint64_t base = whence == SEEK_CUR ? in.pos : whence == SEEK_END ? in.bytes.size() : 0;
    const uint64_t target = base + offset; // offsets arrive as unsigned; SEEK_CUR back wraps round
    if (target > in.bytes.size())
        return toff_t(-1);
    in.pos = target;
    return target;
}

toff_t sizeOf(thandle_t h)
{
    return inputOf(h).bytes.size();
}

// libtiff premultiplies unassociated alpha while it unpacks, which loses the
// colour of faint pixels. This routine unpacks 8-bit contiguous RGBA without
// that step (arguments as for every libtiff put routine: skews in pixels).
void putStraightRgba8(TIFFRGBAImage* img, uint32_t* out, uint32_t, uint32_t, uint32_t w, uint32_t h,
    int32_t fromSkew, int32_t toSkew, unsigned char* in)
{
    const int samples = img->samplesperpixel;
    for (; h > 0; --h) {
        for (uint32_t x = w; x > 0; --x, in += samples)
            *out++ = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
        out += toSkew;
        in += fromSkew * samples;
    }
}

struct RgbaImage {
    TIFFRGBAImage img {};
    bool begun = false;
    ~RgbaImage()
    {
        if (begun)
            TIFFRGBAImageEnd(&img);
    }
};

} // namespace

DecodeStatus readTiff(std::span<const uint8_t> bytes, DecodedImage& out)
{
    if (bytes.size() < 4
        || (std::memcmp(bytes.data(), "II*\0", 4) != 0 && std::memcmp(bytes.data(), "MM\0*", 4) != 0
            && std::memcmp(bytes.data(), "II+\0", 4) != 0 && std::memcmp(bytes.data(), "MM\0+", 4) != 0))
        return notMine();
    TiffInput input;
    input.bytes = bytes;
    const TiffOptionsPtr options = quietTiffOptions(input);
    if (!options)
        return noMemory();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAlloc);
    // "m": never map; the readers work on copies of the bytes.
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("memory", "rm", &input, readFromMemory,
        refuseWrite, seekInMemory, closeNothing, sizeOf, noMapping, noUnmapping, options.get()));
    if (!tif || input.failed)
        return damaged("damaged TIFF header");

    char message[1024] = {};
    RgbaImage rgba;
    if (!TIFFRGBAImageOK(tif.get(), message) || !TIFFRGBAImageBegin(&rgba.img, tif.get(), 1, message))
        return damaged("unsupported or damaged TIFF layout");
    rgba.begun = true;
    TIFFRGBAImage& img = rgba.img;
    if (!sizeAllowed(img.width, img.height))
        return tooLarge();
    const bool straight = img.alpha == EXTRASAMPLE_UNASSALPHA && img.isContig && img.bitspersample == 8
        && img.photometric == PHOTOMETRIC_RGB && img.samplesperpixel >= 4;
    if (straight)
        img.put.contig = putStraightRgba8;
    // Associated alpha comes premultiplied, and so does unassociated RGB that
    // libtiff's own routines unpacked.
    const bool premultiplied = img.alpha == EXTRASAMPLE_ASSOCALPHA
        || (img.alpha == EXTRASAMPLE_UNASSALPHA && img.photometric == PHOTOMETRIC_RGB && !straight);
    img.req_orientation = ORIENTATION_TOPLEFT;

    auto surface = ArgbSurface::create(img.width, img.height);
    if (!surface)
        return noMemory();
    if (!TIFFRGBAImageGet(&img, surface->pixels(), img.width, img.height) || input.failed)
        return damaged("damaged or truncated TIFF data");

    // libtiff packs A, B, G, R from the high byte down; ARGB wants red and blue swapped.
    for (size_t i = 0; i < surface->pixelCount(); ++i) {
        const uint32_t v = surface->pixels()[i];
        uint32_t a = TIFFGetA(v), r = TIFFGetR(v), g = TIFFGetG(v), b = TIFFGetB(v);
        if (premultiplied && a != 255) {
            auto straighten = [a](uint32_t c) { return a ? std::min(255u, (c * 255 + a / 2) / a) : 0u; };
            r = straighten(r), g = straighten(g), b = straighten(b);
        }
        surface->pixels()[i] = makeArgb(a, r, g, b);
    }
    out.rawFormat = RawFormat::TIFF;
    out.pixelFormat = img.alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    out.pixels = std::move(*surface);
    return {};
}

} // namespace platform::gdiplus
