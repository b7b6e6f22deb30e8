/*
 * Turns the store's premultiplied, bottom-up pixels into a PNG stream held in memory. EncodePNG
 * first lets PreparePalette try an indexed or grey form and falls back on PrepareTrueColor when
 * there are too many pixel values. Whichever succeeds leaves the colour type, the key and the
 * converted pixels in members, and the chunk writers read them from there, so preparation must
 * come before writing. WriteIDAT then flips the rows to top-down order, filters and compresses
 * them. The zlib binding lives only for the duration of one encoding, and both the checksums and
 * the compression go through it.
 */
#include "picta/codecs/cPNGwriter.h"

#include "picta/codecs/PngFormat.h"
#include "picta/image/c32bppDIB.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace picta {

namespace {

// PNG stores its numbers with the high byte first: 258 becomes 0, 0, 1, 2.
void appendBigEndian(ByteArray& out, uint32_t v)
{
    for (const int shift : { 24, 16, 8, 0 })
        out.push_back(uint8_t(v >> shift));
}

// A pixel's four bytes (blue, green, red, alpha) as a little-endian signed
// number: the order in which the colours are kept.
int32_t pixelValue(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Alpha is the pixel's fourth byte and thus the top one of the little-endian number.
uint8_t alphaOf(int32_t v)
{
    return uint8_t(uint32_t(v) >> 24);
}

// A premultiplied channel as straight colour.
uint8_t straight(uint32_t c, uint32_t a)
{
    // Alpha must not be 0 here; the callers treat such pixels apart. 100 at alpha 128 gives 25500
    // / 128 = 199. A channel above its alpha would exceed 255, so the limit applies before the
    // cast to a byte.
    return uint8_t(std::min<uint32_t>(255, c * 255 / a));
}

} // namespace

bool cPNGwriter::EncodePNG(const c32bppDIB& store, ByteArray& outStream)
{
    outStream.clear();
    if (store.Handle() == 0)
        return false;
    bool ok = false;
    try {
        zlib_ = std::make_unique<ZlibBinding>(store.zlibNames());
        if (!zlib_->available())
            return false;
        transparencyKey_ = -1;
        // PreparePalette gives up before it sets any member, so PrepareTrueColor starts from a
        // clean state.
        if (!PreparePalette(store, store.Alpha()))
            PrepareTrueColor(store, store.Alpha());
        // WriteIHDR replaces the whole content of the stream, so it has to run first. The format
        // then wants PLTE before tRNS and both before the image data.
        WriteIHDR(store, outStream);
        WritePLTE(outStream);
        WriteTRNS(outStream);
        ok = WriteIDAT(store, outStream);
        if (ok)
            WriteIEND(outStream);
    } catch (...) {
        ok = false;
    }
    // The working buffers can be as large as the picture; they are released here after an
    // exception too.
    pixels_ = {};
    palette_ = {};
    transparency_ = {};
    zlib_.reset();
    if (!ok)
        outStream.clear();
    return ok;
}

bool cPNGwriter::PreparePalette(const c32bppDIB& store, bool alpha)
{
    const uint8_t* bits = store.BitsPointer();
    const size_t count = size_t(store.Width()) * size_t(store.Height());

    // The distinct pixel values in ascending order; a 257th refuses.
    std::vector<int32_t> colours;
    colours.reserve(256);
    int32_t last = 0;
    bool haveLast = false;
    for (size_t i = 0; i < count; ++i) {
        const int32_t v = pixelValue(bits + i * 4);
        // Runs of equal pixels skip the binary search.
        if (haveLast && v == last)
            continue;
        last = v;
        haveLast = true;
        const auto at = std::lower_bound(colours.begin(), colours.end(), v);
        if (at != colours.end() && *at == v)
            continue;
        // Tested before the insertion, so exactly 256 values still fit a one-byte index.
        if (colours.size() == 256)
            return false;
        colours.insert(at, v);
    }

    const size_t n = colours.size();
    std::vector<uint8_t> trans(n);
    size_t nonOpaque = 0;
    size_t firstNonOpaque = 0;
    for (size_t i = 0; i < n; ++i) {
        trans[i] = alpha ? alphaOf(colours[i]) : 255;
        // The counter advances only for values that are not opaque, and its old value 0 marks the
        // first of them.
        if (trans[i] != 255 && nonOpaque++ == 0)
            firstNonOpaque = i;
    }
    // For now the key tells how many values are not opaque: -1 for none, 0 for several, and for a
    // single one its position plus 1, so that position 0 differs from "several". The grey form
    // replaces it by a grey level; the palette form only asks whether it is -1.
    transparencyKey_ = nonOpaque == 0 ? -1 : nonOpaque == 1 ? int32_t(firstNonOpaque + 1) : 0;
    colourType_ = 3;

    // Blue must equal green and red; the alpha byte is ignored.
    const bool allGrey = std::all_of(colours.begin(), colours.end(), [](int32_t v) {
        const uint32_t u = uint32_t(v);
        return (u & 0xFF) == ((u >> 8) & 0xFF) && (u & 0xFF) == ((u >> 16) & 0xFF);
    });
    // A semi-transparent grey would be written opaque: only a fully
    // transparent one allows the grey form.
    const bool greyFits = transparencyKey_ == -1 || (transparencyKey_ > 0 && trans[firstNonOpaque] == 0);
    if (transparencyKey_ != 0 && allGrey && greyFits) {
        colourType_ = 0;
        if (alpha) {
            std::array<bool, 256> used {};
            for (size_t i = 0; i < n; ++i) {
                const uint32_t level = uint32_t(colours[i]) & 0xFF;
                // A transparent pixel of colour 0 does not occupy level 0, since it will be
                // written as the key level whatever that is.
                if (level != 0)
                    used[level] = true;
                else if (trans[i] != 0)
                    used[0] = true;
            }
            // No visible black: level 0 can serve as the key.
            if (!used[0]) {
                transparencyKey_ = 0;
            } else {
                // Visible black beside a transparent value of colour 0 leaves n - 2 other values
                // for the levels 1 to n - 1, so one is free. Visible levels 0, 1, 2 and the
                // transparent value make n = 4 and the key 3.
                for (size_t level = 1; level < n; ++level)
                    if (!used[level]) {
                        transparencyKey_ = int32_t(level);
                        break;
                    }
            }
        }
    }

    const size_t width = size_t(store.Width());
    pixelRowBytes_ = width;
    pixels_.resize(count);
    if (colourType_ == 0) {
        const uint8_t keyByte = transparencyKey_ == -1 ? 255 : uint8_t(transparencyKey_);
        // Red, green and blue are equal here, so the blue byte serves as the grey level.
        for (size_t i = 0; i < count; ++i)
            pixels_[i] = bits[i * 4 + 3] == 0 ? keyByte : bits[i * 4];
        return true;
    }

    // Palette order: the sorted one, or with transparency the non-opaque
    // colours first (ascending) and the opaque ones from the end backwards.
    std::vector<uint8_t> index(n);
    if (transparencyKey_ == -1) {
        for (size_t i = 0; i < n; ++i)
            index[i] = uint8_t(i);
    } else {
        size_t front = 0;
        size_t back = n;
        // Alphas 128, 255, 255, 0 get the indices 0, 3, 2, 1. With the non-opaque colours in
        // front, tRNS needs entries for these alone; PNG takes palette entries beyond its end as
        // opaque.
        for (size_t i = 0; i < n; ++i)
            index[i] = uint8_t(trans[i] != 255 ? front++ : --back);
    }
    // The zeros remain as the colour of fully transparent entries, for which no straight colour
    // can be computed.
    palette_.assign(n * 3, 0);
    transparency_.assign(transparencyKey_ == -1 ? 0 : nonOpaque, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t u = uint32_t(colours[i]);
        uint8_t* entry = &palette_[size_t(index[i]) * 3];
        const uint32_t t = trans[i];
        const uint32_t b = u & 0xFF, g = (u >> 8) & 0xFF, r = (u >> 16) & 0xFF;
        // At full alpha premultiplied and straight colour are the same, so no division is needed.
        if (t == 255) {
            entry[0] = uint8_t(r);
            entry[1] = uint8_t(g);
            entry[2] = uint8_t(b);
        } else if (t != 0) {
            entry[0] = straight(r, t);
            entry[1] = straight(g, t);
            entry[2] = straight(b, t);
        }
        if (t != 255 && transparencyKey_ != -1)
            transparency_[index[i]] = uint8_t(t);
    }
    haveLast = false;
    uint8_t lastIndex = 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t v = pixelValue(bits + i * 4);
        if (!haveLast || v != last) {
            last = v;
            haveLast = true;
            // The search always hits, because the first loop collected every value of this same
            // picture.
            lastIndex = index[size_t(std::lower_bound(colours.begin(), colours.end(), v) - colours.begin())];
        }
        pixels_[i] = lastIndex;
    }
    return true;
}

bool cPNGwriter::findKeyColour(const c32bppDIB& store)
{
    const uint8_t* bits = store.BitsPointer();
    const size_t count = size_t(store.Width()) * size_t(store.Height());
    std::array<bool, 256> blueUsed {};
    for (size_t i = 0; i < count; ++i)
        if (bits[i * 4 + 3] != 0)
            blueUsed[bits[i * 4]] = true;
    // A blue level that no visible pixel has makes the grey of that level free, whatever red and
    // green occur. The factor 65793 is 65536 + 256 + 1 and repeats the level in all three
    // channels: 2 gives 0x020202.
    for (uint32_t v = 0; v < 256; ++v)
        if (!blueUsed[v]) {
            transparencyKey_ = int32_t(v * 65793);
            return true;
        }

    // Every blue value is in use: a colour that no visible pixel has, a grey
    // one when there is one.
    std::vector<uint64_t> used(size_t(1) << 18);
    for (size_t i = 0; i < count; ++i)
        if (bits[i * 4 + 3] != 0) {
            const uint32_t rgb
                = uint32_t(bits[i * 4 + 2]) | uint32_t(bits[i * 4 + 1]) << 8 | uint32_t(bits[i * 4]) << 16;
            used[rgb >> 6] |= uint64_t(1) << (rgb & 63);
        }
    const auto isFree = [&](uint32_t rgb) { return (used[rgb >> 6] >> (rgb & 63) & 1) == 0; };
    for (uint32_t v = 0; v < 256; ++v)
        if (isFree(v * 65793)) {
            transparencyKey_ = int32_t(v * 65793);
            return true;
        }
    // No grey is free: the first word with a clear bit gives the lowest unused colour. Only a
    // picture that shows all 2^24 colours finds none, and the caller then keeps the alpha form.
    for (uint32_t word = 0; word < used.size(); ++word)
        if (used[word] != ~uint64_t(0)) {
            uint32_t bit = 0;
            while (used[word] >> bit & 1)
                ++bit;
            transparencyKey_ = int32_t(word * 64 + bit);
            return true;
        }
    return false;
}

void cPNGwriter::PrepareTrueColor(const c32bppDIB& store, bool alpha)
{
    transparencyKey_ = -1;
    const uint8_t* bits = store.BitsPointer();
    const size_t width = size_t(store.Width());
    const size_t height = size_t(store.Height());
    const size_t count = width * height;
    if (!alpha) {
        colourType_ = 2;
    } else {
        colourType_ = 6;
        bool needsAlpha = false;
        for (size_t i = 0; i < count && !needsAlpha; ++i) {
            const uint8_t* p = bits + i * 4;
            // A key colour can express only alpha 0 and 255, and it loses the colour of a
            // transparent pixel. Partial alpha, or colour left under alpha 0, therefore calls for
            // a full alpha channel.
            needsAlpha = (p[3] != 0 && p[3] != 255) || (p[3] == 0 && (p[0] | p[1] | p[2]) != 0);
        }
        if (!needsAlpha && findKeyColour(store))
            colourType_ = 2;
    }

    if (colourType_ == 6) {
        pixelRowBytes_ = width * 4;
        // Zero-filled, so transparent pixels can be skipped below and come out as 0, 0, 0, 0.
        pixels_.assign(count * 4, 0);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = bits + i * 4;
            uint8_t* d = &pixels_[i * 4];
            const uint32_t a = p[3];
            if (a == 0)
                continue;
            if (a == 255) {
                d[0] = p[2];
                d[1] = p[1];
                d[2] = p[0];
            } else {
                d[0] = straight(p[2], a);
                d[1] = straight(p[1], a);
                d[2] = straight(p[0], a);
            }
            d[3] = uint8_t(a);
        }
        return;
    }

    pixelRowBytes_ = size_t(modParsers::ScanWidthFor(24, int64_t(width)));
    pixels_.assign(pixelRowBytes_ * height, 0);
    const uint32_t key = transparencyKey_ == -1 ? 0xFFFFFF : uint32_t(transparencyKey_);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = bits + (y * width + x) * 4;
            uint8_t* d = &pixels_[y * pixelRowBytes_ + x * 3];
            const uint32_t a = p[3];
            if (a == 255) {
                d[0] = p[2];
                d[1] = p[1];
                d[2] = p[0];
            } else if (a == 0) {
                // The key has red in its low byte, the same order in which WriteTRNS takes it
                // apart; both must agree or the transparent pixels turn visible.
                d[0] = uint8_t(key);
                d[1] = uint8_t(key >> 8);
                d[2] = uint8_t(key >> 16);
            } else {
                d[0] = straight(p[2], a);
                d[1] = straight(p[1], a);
                d[2] = straight(p[0], a);
            }
        }
}

uint32_t cPNGwriter::ChunkCRC(std::span<const uint8_t> typeAndData)
{
    return zlib_->crc32(typeAndData);
}

// The length counts the data alone, while the checksum covers type and data. It is computed from
// what already stands in the stream, before its own four bytes follow. The data must not lie
// inside the stream itself, which may move as it grows.
void cPNGwriter::writeChunk(ByteArray& out, const char* type, std::span<const uint8_t> data)
{
    appendBigEndian(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, ChunkCRC(std::span<const uint8_t>(out).subspan(typeAt)));
}

void cPNGwriter::WriteIHDR(const c32bppDIB& store, ByteArray& out)
{
    out.assign(kPngSignature.begin(), kPngSignature.end());
    std::vector<uint8_t> data;
    appendBigEndian(data, uint32_t(store.Width()));
    appendBigEndian(data, uint32_t(store.Height()));
    // Bit depth 8, the colour type, then 0 for compression, filter method and interlace: deflate,
    // the adaptive filters, no interlace.
    for (const uint8_t b : { uint8_t(8), uint8_t(colourType_), uint8_t(0), uint8_t(0), uint8_t(0) })
        data.push_back(b);
    writeChunk(out, "IHDR", data);
}

void cPNGwriter::WritePLTE(ByteArray& out)
{
    if (colourType_ == 3)
        writeChunk(out, "PLTE", palette_);
}

void cPNGwriter::WriteTRNS(ByteArray& out)
{
    if (transparencyKey_ == -1 || colourType_ == 6)
        return;
    // PNG gives the key for grey and truecolour as 16-bit samples, so a zero byte precedes each
    // level. The truecolour key 0x030201 is written as red 1, green 2, blue 3.
    const uint32_t key = uint32_t(transparencyKey_);
    if (colourType_ == 0) {
        const uint8_t data[2] = { 0, uint8_t(key) };
        writeChunk(out, "tRNS", data);
    } else if (colourType_ == 2) {
        const uint8_t data[6] = { 0, uint8_t(key), 0, uint8_t(key >> 8), 0, uint8_t(key >> 16) };
        writeChunk(out, "tRNS", data);
    } else {
        writeChunk(out, "tRNS", transparency_);
    }
}

bool cPNGwriter::WriteIDAT(const c32bppDIB& store, ByteArray& out)
{
    const size_t width = size_t(store.Width());
    const size_t height = size_t(store.Height());
    // The padding of truecolour rows in pixels_ is left out, as PNG rows have none.
    const size_t rowLength = colourType_ == 2 ? width * 3 : colourType_ == 6 ? width * 4 : width;
    const size_t step = colourType_ == 2 ? 3 : colourType_ == 6 ? 4 : 1;
    const bool paeth = colourType_ == 2 || colourType_ == 6;

    std::vector<uint8_t> filtered(height * (rowLength + 1));
    for (size_t i = 0; i < height; ++i) {
        // PNG starts with the top row, which the store holds last. The row above in the picture is
        // therefore the next one in memory: with height 3, row i = 1 is memory row 1 and its upper
        // neighbour memory row 2.
        const uint8_t* src = &pixels_[(height - 1 - i) * pixelRowBytes_];
        const uint8_t* above = i == 0 ? nullptr : src + pixelRowBytes_;
        uint8_t* d = &filtered[i * (rowLength + 1)];
        // Truecolour rows use filter 4, Paeth; index and grey rows go out with filter 0,
        // unchanged.
        d[0] = paeth ? 4 : 0;
        ++d;
        if (!paeth) {
            std::memcpy(d, src, rowLength);
            continue;
        }
        for (size_t x = 0; x < rowLength; ++x) {
            const int a = x >= step ? src[x - step] : 0;
            const int b = above ? above[x] : 0;
            const int c = above && x >= step ? above[x - step] : 0;
            // The neighbours come from the unfiltered source, because a decoder predicts from
            // restored bytes. The difference wraps at 256 and the decoder's sum wraps back.
            d[x] = uint8_t(src[x] - PaethPredictor(a, b, c));
        }
    }

    const double n = double(filtered.size());
    // Room for data that does not shrink: 1000 bytes get 1000 + 10 + 12 = 1022.
    const size_t capacity = size_t(std::nearbyint(n + n * 0.01 + 12));
    std::vector<uint8_t> compressed(4 + capacity);
    // The type stands directly before the data, so both are appended in one piece once the
    // compressed length is known.
    std::memcpy(compressed.data(), "IDAT", 4);
    size_t length = capacity;
    // The length goes in as the capacity and comes back as the number of bytes written.
    if (!zlib_->compress(compressed.data() + 4, length, filtered))
        return false;
    appendBigEndian(out, uint32_t(length));
    const size_t typeAt = out.size();
    out.insert(out.end(), compressed.begin(), compressed.begin() + ptrdiff_t(4 + length));
    appendBigEndian(out, ChunkCRC(std::span<const uint8_t>(out).subspan(typeAt)));
    return true;
}

void cPNGwriter::WriteIEND(ByteArray& out)
{
    writeChunk(out, "IEND", {});
}

} // namespace picta
