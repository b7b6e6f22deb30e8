/*
 * Recognises a PNG by its signature, offers it to GDI+ and decodes it here only when that fails.
 * The own decode walks the chunks, gathers the compressed data in idat_ and then has the rows
 * inflated and converted into the store. The result says that the data is a PNG, not that a
 * picture was made; callers must look at the store for that. Palette and transparency chunks are
 * read according to the colour type, so they depend on the header chunk before them. store_ is
 * borrowed from the caller for one call.
 */
#include "picta/codecs/cPNGparser.h"

#include "picta/codecs/PngFormat.h"
#include "picta/image/c32bppDIB.h"
#include "picta/image/cGDIPlus.h"
#include "platform/gdiplus/ArgbSurface.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace picta {

namespace {

bool chunkIs(const uint8_t* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

} // namespace

bool cPNGparser::LoadStream(
    std::span<const uint8_t> bytes, c32bppDIB& store, int32_t start, int32_t length, uint32_t gdiToken)
{
    // The sum is taken in 64 bits, so two large values can't wrap past the check, and subspan
    // below needs the range to be valid.
    if (start < 0 || length < 0 || uint64_t(start) + uint64_t(length) > bytes.size())
        return false;
    store_ = &store;
    // The invalid handle makes ParsePNG read from the span instead of a file.
    const bool result = ParsePNG(modParsers::INVALID_HANDLE_VALUE, std::string(),
        bytes.subspan(size_t(start), size_t(length)), gdiToken);
    store_ = nullptr;
    return result;
}

bool cPNGparser::LoadFile(
    modParsers::FileHandle file, const std::string& fileName, c32bppDIB& store, uint32_t gdiToken)
{
    store_ = &store;
    const bool result = ParsePNG(file, fileName, {}, gdiToken);
    store_ = nullptr;
    return result;
}

bool cPNGparser::ParsePNG(modParsers::FileHandle file, const std::string& fileName,
    std::span<const uint8_t> stream, uint32_t gdiToken)
{
    transparencyKey_ = -1;
    if (file != modParsers::INVALID_HANDLE_VALUE) {
        std::array<uint8_t, 58> head {};
        // pread leaves the file position alone. The signature needs 8 bytes, and a read error
        // gives -1, which the same test catches.
        const ssize_t got = ::pread(file, head.data(), head.size(), 0);
        if (got < 8 || !IsPNGSignature(head))
            return false;
    } else if (!IsPNGSignature(stream)) {
        return false;
    }

    if (cGDIPlus().LoadGdiplusImage(fileName, stream, *store_, gdiToken))
        return true;

    // Nothing of the own decode may escape: a failure leaves no picture.
    try {
        ByteArray fileBytes;
        if (file != modParsers::INVALID_HANDLE_VALUE) {
            if (!modParsers::ReadWholeFile(file, fileBytes))
                return true;
            // fileBytes owns the data from here on, so decoding has to finish inside this block.
            stream = fileBytes;
        }
        zlib_ = std::make_unique<ZlibBinding>(store_->zlibNames());
        if (!walkChunks(stream) || idat_.empty() || decodedSize_ == 0)
            return true;
        DecodeImageData();
    } catch (...) {
        if (store_->Handle() != 0)
            store_->DestroyDIB();
    }
    return true;
}

bool cPNGparser::walkChunks(std::span<const uint8_t> stream)
{
    const uint64_t size = stream.size();
    idat_.clear();
    idat_.reserve(size_t(size / 2 + 1));
    // The chunks start after the 8-byte signature. Each has a length, a type, its data and a CRC,
    // so 12 bytes plus the data: a 13-byte IHDR at 8 puts the next chunk at 33.
    uint64_t at = 8;
    for (;;) {
        if (at + 4 > size)
            return false;
        const uint64_t length = pngRead32(&stream[at]);
        if (at + 12 + length > size)
            return false;
        const uint8_t* type = &stream[at + 4];
        // The CRC covers the type and the data but not the length field.
        const std::span<const uint8_t> typeAndData = stream.subspan(size_t(at + 4), size_t(length + 4));
        const std::span<const uint8_t> data = typeAndData.subspan(4);
        // A crc of 0 tells the handlers to skip the check, which is how decoding goes on when zlib
        // can't be loaded.
        const uint32_t crc = zlib_->available() ? pngRead32(&stream[at + 8 + length]) : 0;
        at += 12 + length;

        if (chunkIs(type, "IEND"))
            return true;
        // Empty chunks are dropped here, after IEND, which has no data itself and must still end
        // the walk.
        if (length == 0)
            continue;
        if (chunkIs(type, "IHDR")) {
            if (!ParseIHDR(data, crc, typeAndData))
                return false;
        } else if (chunkIs(type, "PLTE")) {
            if (!ParsePLTE(data, crc, typeAndData))
                return false;
        } else if (chunkIs(type, "tRNS")) {
            ParseTRNS(data, crc, typeAndData);
        } else if (chunkIs(type, "IDAT")) {
            if (crc != 0 && !CheckCRC(typeAndData, crc))
                return false;
            const size_t needed = idat_.size() + data.size();
            // The extra quarter of the file's size spares a new allocation for each of many small
            // IDAT chunks.
            if (needed > idat_.capacity())
                idat_.reserve(needed + size_t(size / 4) + 1);
            // The IDAT chunks are pieces of one zlib stream and must be joined in file order.
            idat_.insert(idat_.end(), data.begin(), data.end());
        }
    }
}

bool cPNGparser::CheckCRC(std::span<const uint8_t> typeAndData, uint32_t crc)
{
    const uint32_t computed = zlib_->crc32(typeAndData);
    return computed != 0 && computed == crc;
}

bool cPNGparser::ParseIHDR(std::span<const uint8_t> data, uint32_t crc, std::span<const uint8_t> typeAndData)
{
    if (crc != 0 && !CheckCRC(typeAndData, crc))
        return false;
    if (data.size() < 13)
        return false;
    const int32_t width = int32_t(pngRead32(&data[0]));
    const int32_t height = int32_t(pngRead32(&data[4]));
    const uint8_t depth = data[8];
    const uint8_t colourType = data[9];
    // Sizes of 2^31 and more turn negative in the conversion and fail here as well. Compression
    // and filter method must be 0, and interlace 0 or 1.
    if (width < 1 || height < 1 || data[10] != 0 || data[11] != 0 || data[12] > 1)
        return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return false;
    if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 && colourType != 6)
        return false;
    if ((colourType == 2 || colourType == 4 || colourType == 6) && depth < 8)
        return false;
    // Beyond what a picture of the platform may be: refused before anything
    // of its size is allocated.
    decodedSize_ = 0;
    if (!platform::gdiplus::sizeAllowed(uint64_t(width), uint64_t(height)))
        return false;
    width_ = width;
    height_ = height;
    bitDepth_ = depth;
    colourType_ = colourType;
    interlace_ = data[12];

    uint64_t size = 0;
    if (interlace_ == 0) {
        // Each row is preceded by a filter byte: 10 x 4 pixels of 8-bit RGB need (30 + 1) * 4 =
        // 124 bytes.
        size = (RowBytes(uint64_t(width_)) + 1) * uint64_t(height_);
    } else {
        // Each Adam7 pass is a small image with its own filter bytes. Passes without pixels have
        // no rows in the data and must add nothing: a 1 x 1 image has only the first.
        for (const Pass& pass : kAdam7)
            if (passColumns(pass) != 0 && passRows(pass) != 0)
                size += (RowBytes(passColumns(pass)) + 1) * passRows(pass);
    }
    if (size > uint64_t(INT32_MAX))
        return false;
    decodedSize_ = size;
    return true;
}

bool cPNGparser::ParsePLTE(std::span<const uint8_t> data, uint32_t crc, std::span<const uint8_t> typeAndData)
{
    if (colourType_ == 0 || colourType_ == 4)
        return true;
    if (crc != 0 && !CheckCRC(typeAndData, crc))
        return false;
    if (data.size() % 3 != 0)
        return false;
    // At most 256 colours of 3 bytes are kept; shorter palettes are padded later by
    // BuildDefaultPalette.
    palette_.assign(data.begin(), data.begin() + ptrdiff_t(std::min<size_t>(data.size(), 768)));
    return true;
}

// Sets transparencyKey_, where -1 means no transparency. A bad CRC here only loses the
// transparency, not the picture.
void cPNGparser::ParseTRNS(std::span<const uint8_t> data, uint32_t crc, std::span<const uint8_t> typeAndData)
{
    if (colourType_ == 4 || colourType_ == 6)
        return;
    if (crc != 0 && !CheckCRC(typeAndData, crc))
        return;
    transparency_.assign(data.begin(), data.end());
    // A chunk too short for its colour leaves no transparency.
    if (colourType_ == 0) {
        transparencyKey_ = data.size() >= 2 ? data[1] : -1;
    } else if (colourType_ == 2) {
        // Samples are stored in 16 bits, and the low bytes are packed as red, green, blue: 0x00FF,
        // 0x0080, 0x0000 give 0xFF8000.
        transparencyKey_ = data.size() >= 6 ? int32_t(data[1]) << 16 | int32_t(data[3]) << 8 | data[5] : -1;
    } else {
        // For palette images the chunk lists an alpha for each index and may stop early; the
        // missing ones are opaque. The key of 0 merely records that transparency exists.
        if (transparency_.size() < 256)
            transparency_.resize(256, 255);
        transparencyKey_ = 0;
    }
}

// Gives grey images a ramp and pads to 256 colours, so an index from damaged data still finds an
// entry.
void cPNGparser::BuildDefaultPalette()
{
    if (colourType_ != 0 && colourType_ != 3)
        return;
    if (palette_.empty()) {
        palette_.assign(768, 0);
        if (colourType_ == 0 && bitDepth_ <= 8) {
            const uint32_t top = (1u << bitDepth_) - 1;
            // The highest sample value divides 255 exactly at these depths: 2 bits give steps of
            // 85, so 0, 85, 170 and 255.
            for (uint32_t i = 1; i <= top; ++i)
                std::fill_n(palette_.begin() + i * 3, 3, uint8_t(255 / top * i));
        } else if (colourType_ == 3 && bitDepth_ == 1) {
            std::fill_n(palette_.begin() + 3, 3, uint8_t(255));
        }
    }
    palette_.resize(768, 0);
}

void cPNGparser::DecodeImageData()
{
    BuildDefaultPalette();
    // Chunks in any order may leave a transparency array shorter than the
    // colour type that the last IHDR gave reads: every lookup stays inside.
    if (transparency_.size() < 256)
        transparency_.resize(256, 255);
    // The rows are converted while they are inflated. Data that zlib refuses
    // is decoded again from its start by the own inflate, into a fresh store.
    const size_t size = size_t(decodedSize_);
    // Starting from InflateFailed sends a missing zlib and a stream that couldn't be opened down
    // the same path as refused data.
    Rows rows = Rows::InflateFailed;
    if (zlib_->available())
        if (const auto stream = zlib_->inflateStream(idat_, size))
            rows = DecodeRows(*stream);
    if (rows == Rows::InflateFailed) {
        store_->DestroyDIB();
        inflate_.Begin(idat_, size);
        rows = DecodeRows(inflate_);
    }
    // Both decoders read from idat_, so it is emptied only after the last of them is done.
    idat_ = {};
    if (rows != Rows::Done) {
        store_->DestroyDIB();
        return;
    }
    store_->SetAlpha(colourType_ == 4 || colourType_ == 6 || transparencyKey_ != -1);
    store_->SetImageType(img_PNG);
}

} // namespace picta
