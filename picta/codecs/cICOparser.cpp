/*
 * Turns an icon or cursor, from a file's bytes or a live handle, into 32-bit premultiplied pixels.
 * LoadStream copies the directory into entries_, corrects it from the image data and checks that
 * the data lies inside the file; the offset helpers do no checks of their own and rely on this.
 * One entry is then chosen and goes either to the PNG reader or through GDI and ApplyIconAlpha.
 * The handle path presents its mask bits as a one-entry file in view_, so that it can share
 * ApplyIconAlpha. Offsets count from the start of view_, which must be set before a helper reads
 * through it.
 */
#include "picta/codecs/cICOparser.h"

#include "picta/codecs/PngFormat.h"
#include "picta/codecs/cPNGparser.h"
#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Icons.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace picta {

namespace {

using namespace platform::gdi;

// Little-endian read without a bounds check; callers must know that at + 1 lies inside b.
uint16_t icoRead16(std::span<const uint8_t> b, uint64_t at)
{
    return uint16_t(b[size_t(at)] | b[size_t(at + 1)] << 8);
}

uint32_t icoRead32(std::span<const uint8_t> b, uint64_t at)
{
    return uint32_t(icoRead16(b, at)) | uint32_t(icoRead16(b, at + 2)) << 16;
}

// PNG stores its numbers big-endian, unlike the icon directory, so the sizes in an IHDR need this
// reader.
uint32_t icoReadBE32(std::span<const uint8_t> b, uint64_t at)
{
    return uint32_t(b[size_t(at)]) << 24 | uint32_t(b[size_t(at + 1)]) << 16
        | uint32_t(b[size_t(at + 2)]) << 8 | b[size_t(at + 3)];
}

// Bytes of a row of `width` pixels at `depth` bits, padded to 4 bytes.
int64_t icoScanBytes(int64_t depth, int64_t width)
{
    // Adding 31 before the division rounds up to whole 32-bit words: 17 pixels at 24 bits are 408
    // bits, 439 / 32 gives 13 words, so 52 bytes for 51 bytes of colour.
    return (width * depth + 31) / 32 * 4;
}

// Kept in Entry::planes as a flag for PNG data. LoadStream overwrites the directory's planes with
// 1 first, so a value of 255 in the file can't be mistaken for it.
constexpr uint16_t kIcoPngMarker = 255;
// "DR", the end of "IHDR", read as the bit count of a bitmap header.
constexpr uint16_t kIcoPngAtBitCount = 0x5244;

} // namespace

int32_t cICOparser::Width(int32_t index) const
{
    const uint32_t w = entry(index).width;
    return w == 0 ? 256 : int32_t(w);
}

int32_t cICOparser::Height(int32_t index) const
{
    const uint32_t h = entry(index).height;
    return h == 0 ? 256 : int32_t(h);
}

bool cICOparser::IsIconPNG(int32_t index) const
{
    return entry(index).planes == kIcoPngMarker;
}

int32_t cICOparser::bitDepth(int32_t index) const
{
    return entry(index).bitCount;
}

// Computed in 64 bits, since a damaged bit count can be as high as 65535 and the product must
// still compare correctly with the entry's size.
int64_t cICOparser::ColorBitsSize(int32_t index) const
{
    return icoScanBytes(entry(index).bitCount, Width(index)) * Height(index);
}

int64_t cICOparser::MaskBitsSize(int32_t index) const
{
    return icoScanBytes(1, Width(index)) * Height(index);
}

// The mask is found by counting back from the end of the entry, so spare bytes between the colour
// rows and the mask do no harm.
int64_t cICOparser::MaskOffset(int32_t index) const
{
    const Entry& e = entry(index);
    return int64_t(e.imageOffset) + e.bytesInResource - MaskBitsSize(index);
}

// Reads four bytes of the entry itself, so the entry must already be known to lie inside view_.
uint32_t cICOparser::headerSize(int32_t index) const
{
    return icoRead32(view_, entry(index).imageOffset);
}

// Derived from what the other parts leave over. A 16 x 16 entry at 4 bits with 296 bytes has 128
// of colour, 64 of mask and 40 of header, which leaves 64 bytes or 16 table entries. Spare bytes
// are counted too, so the result can exceed the real table.
int32_t cICOparser::ColorCount(int32_t index) const
{
    const Entry& e = entry(index);
    if (e.bitCount > 8)
        return 0;
    return int32_t(
        (int64_t(e.bytesInResource) - ColorBitsSize(index) - MaskBitsSize(index) - headerSize(index)) / 4);
}

int64_t cICOparser::ColorByteOffset(int32_t index) const
{
    const Entry& e = entry(index);
    // A full table is assumed whatever the header says about used colours: 8 bits give 256 * 4 =
    // 1024 bytes, so with a 40-byte header the rows start 1064 bytes into the entry.
    const int64_t table = e.bitCount < 16 ? (int64_t(1) << e.bitCount) * 4 : 0;
    return int64_t(e.imageOffset) + headerSize(index) + table;
}

// The header, colour table, colour bits and mask of a bitmap entry, in this
// order inside the entry's bytes.
bool cICOparser::bitmapEntryInside(int32_t index) const
{
    const Entry& e = entry(index);
    const int64_t end = int64_t(e.imageOffset) + e.bytesInResource;
    // This must come before headerSize, which reads from the entry. The 40 bytes also cover the
    // header fields that loadBitmapEntry reads later, the last of them at offset 36.
    if (e.bytesInResource < 40)
        return false;
    const int64_t header = headerSize(index);
    if (header < 40 || e.imageOffset + header > end)
        return false;
    // With the colour rows ending before the mask starts, the table copy, the colour conversion
    // and the mask loop can all read view_ without further checks.
    const int64_t colourEnd = ColorByteOffset(index) + ColorBitsSize(index);
    return colourEnd <= MaskOffset(index) && MaskOffset(index) + MaskBitsSize(index) <= end;
}

// Replaces the directory's size with the one in the IHDR chunk and settles the depth; false when
// the data can't be used. The caller must have checked that the entry lies inside view_, since
// subspan does not.
bool cICOparser::CheckPngEntry(int32_t index)
{
    Entry& e = entry(index);
    e.planes = kIcoPngMarker;
    const std::span<const uint8_t> data = view_.subspan(e.imageOffset, e.bytesInResource);
    // Signature (8), chunk length (4), "IHDR" (4), width and height (8), depth and colour type (2)
    // make the 26 bytes read below.
    if (data.size() < 26) {
        e.bitCount = 0;
        return false;
    }
    if (!IsPNGSignature(data) || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        return false;
    // A side of 256 is stored as 0, as in the directory, so that Width and Height treat both kinds
    // of entry alike. A side outside 1 to 256 leaves the directory's value and clears bitCount,
    // which makes the block below derive the depth from the IHDR.
    const auto side = [&](uint32_t v, uint32_t& field) {
        if (v == 256)
            field = 0;
        else if (v >= 1 && v <= 255)
            field = v;
        else
            e.bitCount = 0;
    };
    side(icoReadBE32(data, 16), e.width);
    side(icoReadBE32(data, 20), e.height);
    if (e.bitCount == 0) {
        const uint8_t depth = data[24];
        if (depth == 16) {
            e.bitCount = 32;
        } else if (depth != 0) {
            // The IHDR depth is per sample while bitCount is per pixel: 8-bit samples become 24
            // for colour type 2 and 32 for types 4 and 6, which carry alpha. Grey and palette
            // images keep the sample depth.
            const uint8_t colourType = data[25];
            e.bitCount = colourType == 2 ? 24 : colourType == 4 || colourType == 6 ? 32 : depth;
        }
    }
    return e.bitCount > 0;
}

// The parsed entries stay available afterwards. ColorCount and ColorByteOffset read through view_
// again, so the caller's bytes must still be alive when they are called.
bool cICOparser::LoadStream(std::span<const uint8_t> bytes, int32_t wantedWidth, int32_t wantedHeight,
    c32bppDIB* store, int32_t, int32_t& length, int32_t wantedBitDepth, uint32_t gdiToken)
{
    if (length == 0)
        length = int32_t(std::min<size_t>(bytes.size(), INT32_MAX));
    if (length < 6 || size_t(length) > bytes.size())
        return false;
    view_ = bytes.first(size_t(length));
    const uint64_t size = view_.size();
    reserved_ = icoRead16(view_, 0);
    type_ = icoRead16(view_, 2);
    count_ = icoRead16(view_, 4);
    // The directory is 6 bytes plus 16 for each entry and must fit before it is read: 3 entries
    // need 54 bytes. Type 1 is an icon, type 2 a cursor.
    if (count_ < 1 || reserved_ != 0 || (type_ != 1 && type_ != 2) || 6 + 16 * uint64_t(count_) > size)
        return false;
    entries_.assign(size_t(count_), {});
    uint64_t total = 6 + 16 * uint64_t(count_);
    for (int32_t i = 1; i <= count_; ++i) {
        const uint64_t at = 6 + 16 * uint64_t(i - 1);
        Entry& e = entry(i);
        e.width = view_[at];
        e.height = view_[at + 1];
        e.planes = icoRead16(view_, at + 4);
        e.bitCount = icoRead16(view_, at + 6);
        e.bytesInResource = icoRead32(view_, at + 8);
        e.imageOffset = icoRead32(view_, at + 12);
        total += e.bytesInResource;
    }
    // The sum of directory and images must fit in the file, so entries that share their bytes can
    // push the total over the size and get the file refused. The 64-bit sum can't wrap.
    if (total > size)
        return false;

    bool valid = true;
    for (int32_t i = 1; i <= count_; ++i) {
        Entry& e = entry(i);
        e.planes = 1;
        // An entry whose bytes leave the file rejects it.
        if (uint64_t(e.imageOffset) + e.bytesInResource > size || e.bytesInResource < 16)
            return false;
        // Offset 14 holds the bit count in a bitmap header. In a PNG, bytes 12 to 15 are "IHDR",
        // so the same read gives 'D' and 'R', 0x44 and 0x52, which is 0x5244 in little-endian
        // order.
        const uint16_t v = icoRead16(view_, uint64_t(e.imageOffset) + 14);
        if (v == kIcoPngAtBitCount) {
            valid = CheckPngEntry(i);
            continue;
        }
        // A header without a bit count takes the directory's; the bytes
        // themselves are never changed.
        if (v != 0)
            e.bitCount = v;
        else if (e.bitCount == 0)
            valid = false;
        if (e.bitCount != 0 && !bitmapEntryInside(i))
            return false;
    }
    if (!valid)
        return false;
    if (store == nullptr)
        return true;

    if (wantedWidth < 1)
        wantedWidth = 32;
    if (wantedHeight < 1)
        wantedHeight = 32;
    const int32_t best = BestIconEntry(wantedWidth, wantedHeight, wantedBitDepth);
    if (best == 0)
        return true;
    if (IsIconPNG(best)) {
        const Entry& e = entry(best);
        const bool result = cPNGparser().LoadStream(
            view_, *store, int32_t(e.imageOffset), int32_t(e.bytesInResource), gdiToken);
        // The PNG reader also returns true for a recognised PNG that it couldn't decode, so the
        // handle, not the result, tells whether there is a picture to mark.
        if (store->Handle() != 0)
            store->SetImageType(img_PNGicon);
        return result;
    }
    if (entry(best).bitCount != 0)
        loadBitmapEntry(best, *store);
    return true;
}

// Two passes. The first takes the closest entry with a positive score, which favours images that
// are larger than wanted, because shrinking loses less than stretching. The second runs when there
// is none and takes the smallest distance, preferring 32 bits. Returns 0 only for a single entry
// without a bit count.
int32_t cICOparser::BestIconEntry(int32_t wantedWidth, int32_t wantedHeight, int32_t wantedDepth) const
{
    if (count_ < 2)
        return entry(1).bitCount != 0 ? 1 : 0;
    std::vector<int32_t> firstScore(size_t(count_) + 1, 0);
    int32_t best = 10000;
    int32_t candidate = 0;
    for (int32_t i = 1; i <= count_; ++i) {
        const int32_t d = entry(i).bitCount;
        if (d == 0)
            continue;
        const int32_t w = Width(i), h = Height(i);
        // Missing pixels count double and make the score negative. For 32 x 32 at 32 bits, a 48 x
        // 48 entry of that depth scores 16 + 16 = 32, while a 16 x 16 one scores -32 - 32 = -64
        // and is left to the second pass.
        int32_t score = (w - wantedWidth) * (w < wantedWidth ? 2 : 1)
            + (h - wantedHeight) * (h < wantedHeight ? 2 : 1) + std::abs(wantedDepth - d);
        // Depths above 32 bits are put out of reach of both passes: the score is negative here,
        // and its distance of 10000 is not below the starting best there.
        if (d > 32)
            score = -10000;
        firstScore[size_t(i)] = score;
        if (score == 0)
            return i;
        if (score > 0 && score < best) {
            best = score;
            candidate = i;
        }
    }
    if (candidate != 0)
        return candidate;
    best = 10000;
    // Running backwards with a strict comparison gives ties to the later entry. If 64 x 64 is
    // wanted and only 16 x 16 and 48 x 48 exist, all at 32 bits, the distances are 192 and 64, and
    // the 48 x 48 entry wins.
    for (int32_t i = count_; i >= 1; --i) {
        const int32_t score = std::abs(32 - int32_t(entry(i).bitCount)) + std::abs(firstScore[size_t(i)]);
        if (score < best) {
            best = score;
            candidate = i;
        }
    }
    return candidate != 0 ? candidate : 1;
}

// Lets GDI convert any depth by way of a screen-compatible bitmap, then adds the transparency. A
// failed conversion destroys the store's picture, so no half-filled one remains.
bool cICOparser::loadBitmapEntry(int32_t index, c32bppDIB& store)
{
    const Entry& e = entry(index);
    const int32_t width = Width(index);
    const int32_t height = Height(index);
    if (!store.InitializeDIB(width, height))
        return false;

    // The header as the conversion needs it, made from a copy: the caller's
    // bytes stay as they came.
    BITMAPINFO info {};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biWidth = width;
    // An icon's own header gives a height that covers colour rows and mask together, so the
    // entry's height is used instead.
    h.biHeight = height;
    h.biPlanes = icoRead16(view_, e.imageOffset + 12);
    h.biBitCount = e.bitCount;
    h.biCompression = icoRead32(view_, e.imageOffset + 16);
    const int64_t tableEntries = e.bitCount <= 8 ? int64_t(1) << e.bitCount : 0;
    // The clamp is needed because spare bytes raise ColorCount: the number of used colours must
    // not exceed the table copied below.
    h.biClrUsed = DWORD(std::clamp<int64_t>(ColorCount(index), 0, tableEntries));
    h.biClrImportant = icoRead32(view_, e.imageOffset + 36);
    if (tableEntries > 0)
        std::memcpy(
            info.bmiColors, view_.data() + e.imageOffset + headerSize(index), size_t(tableEntries) * 4);

    bool converted = false;
    {
        UniqueGdiObject bitmap(CreateCompatibleBitmap(0, width, height));
        if (bitmap
            && SetDIBits(0, bitmap.get(), 0, UINT(height), view_.data() + ColorByteOffset(index), &info,
                   DIB_RGB_COLORS)
                == height) {
            BITMAPINFO out {};
            out.bmiHeader.biWidth = width;
            out.bmiHeader.biHeight = height;
            out.bmiHeader.biBitCount = 32;
            out.bmiHeader.biSizeImage = DWORD(width) * DWORD(height) * 4;
            // The positive height asks for bottom-up rows, the order of the colour and mask rows
            // in the file, so ApplyIconAlpha can use the same row index for both.
            converted = GetDIBits(0, bitmap.get(), 0, UINT(height), store.BitsPointer(), &out, DIB_RGB_COLORS)
                == height;
        }
    }
    if (!converted) {
        store.DestroyDIB();
        return false;
    }
    ApplyIconAlpha(index, store);
    return true;
}

// Needs the store filled with bottom-up colour of the entry's size. 32-bit entries take alpha from
// their own bytes and ignore the mask; lower depths get alpha 0 or 255 from the mask.
void cICOparser::ApplyIconAlpha(int32_t index, c32bppDIB& store)
{
    const Entry& e = entry(index);
    const std::span<uint8_t> pixels = store.Pixels();
    const size_t width = size_t(store.Width());
    const size_t height = size_t(store.Height());
    if (e.bitCount == 32) {
        // Alpha is read from the source, not from the store, whose pixels went through a GDI
        // bitmap. Rows at 32 bits have no padding, so one index serves both.
        const uint8_t* src = view_.data() + ColorByteOffset(index);
        for (size_t i = 0; i < width * height; ++i) {
            uint8_t* d = &pixels[i * 4];
            const uint32_t a = src[i * 4 + 3];
            if (a == 0) {
                std::memset(d, 0, 4);
            } else if (a != 255) {
                // Colour is premultiplied: 200 at alpha 128 becomes 200 * 128 / 255 = 100.
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t(d[c] * a / 255);
            }
            d[3] = uint8_t(a);
        }
        store.SetImageType(type_ == 1 ? img_IconARGB : img_CursorARGB);
        store.SetAlpha(true);
        return;
    }
    const size_t rowBytes = size_t(icoScanBytes(1, int64_t(width)));
    const uint8_t* mask = view_.data() + MaskOffset(index);
    bool anySet = false;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            uint8_t* d = &pixels[(y * width + x) * 4];
            // The leftmost pixel is the highest bit: x = 10 tests 0x20 in the second byte. A set
            // bit means transparent, and the pixel is cleared whole to stay valid as premultiplied
            // colour.
            if (mask[y * rowBytes + x / 8] & (0x80 >> (x % 8))) {
                std::memset(d, 0, 4);
                anySet = true;
            } else {
                d[3] = 255;
            }
        }
    store.SetImageType(type_ == 1 ? img_Icon : img_Cursor);
    store.SetAlpha(anySet);
}

// Within this method bitCount is a state: 32 when the colour bitmap brought its own alpha, 1 when
// the mask still has to be applied. Setting count_ to 0 marks a failure.
bool cICOparser::ConvertstdPicTo32bpp(HICON handle, c32bppDIB& store)
{
    ICONINFO info;
    if (handle == 0 || !GetIconInfo(handle, &info))
        return false;
    // GetIconInfo hands out copies of both bitmaps that the caller must delete; these owners do so
    // on every return, while info keeps the plain handles for use.
    const UniqueGdiObject colour(info.hbmColor);
    const UniqueGdiObject mask(info.hbmMask);
    count_ = 1;
    type_ = info.fIcon ? 1 : 0;
    entries_.assign(1, {});
    Entry& e = entries_[0];

    if (info.hbmColor) {
        BITMAPINFO query {};
        // Without a buffer and with a bit count of 0, GetDIBits only fills in the header, which
        // gives the bitmap's size.
        if (GetDIBits(0, info.hbmColor, 0, 0, nullptr, &query, DIB_RGB_COLORS) == 0
            || !store.InitializeDIB(query.bmiHeader.biWidth, std::abs(query.bmiHeader.biHeight))) {
            count_ = 0;
        } else {
            BITMAPINFO read {};
            read.bmiHeader.biWidth = store.Width();
            read.bmiHeader.biHeight = store.Height();
            read.bmiHeader.biBitCount = 32;
            read.bmiHeader.biSizeImage = DWORD(store.Width()) * DWORD(store.Height()) * 4;
            GetDIBits(0, info.hbmColor, 0, UINT(store.Height()), store.BitsPointer(), &read, DIB_RGB_COLORS);
            e.bitCount = 1;
            const std::span<uint8_t> pixels = store.Pixels();
            bool anyAlpha = false;
            // A colour bitmap whose alpha bytes are all 0 carries no alpha, otherwise the icon
            // would be invisible; such an icon goes on to the mask.
            for (size_t i = 3; i < pixels.size() && !anyAlpha; i += 4)
                anyAlpha = pixels[i] != 0;
            if (anyAlpha) {
                e.bitCount = 32;
                bool hasAlpha = false;
                int32_t format = 0;
                modParsers::ClassifyAlpha(pixels, true, hasAlpha, format);
                store.SetImageType(type_ == 1 ? img_IconARGB : img_CursorARGB);
                store.SetAlpha(true);
            }
        }
    } else {
        e.bitCount = 1;
    }

    if (e.bitCount == 1 && count_ == 1) {
        BITMAPINFO query {};
        if (GetDIBits(0, info.hbmMask, 0, 0, nullptr, &query, DIB_RGB_COLORS) == 0) {
            count_ = 0;
        } else {
            const int32_t width = query.bmiHeader.biWidth;
            const int32_t maskHeight = std::abs(query.bmiHeader.biHeight);
            // A monochrome icon's mask holds the AND mask in its upper half
            // and the image in its lower one; scan lines count from the bottom.
            const int32_t height = info.hbmColor ? store.Height() : maskHeight / 2;
            const UINT firstLine = info.hbmColor ? 0 : UINT(maskHeight - height);
            if (!info.hbmColor && store.InitializeDIB(width, height)) {
                DrawIcon(store.LoadDIBinDC(true), 0, 0, handle);
                store.LoadDIBinDC(false);
            }
            const size_t rowBytes = size_t(icoScanBytes(1, width));
            maskBytes_.assign(rowBytes * size_t(std::max(height, 0)), 0);
            BITMAPINFO read {};
            // The band of the image's rows, laid out in the whole mask.
            read.bmiHeader.biWidth = width;
            read.bmiHeader.biHeight = maskHeight;
            read.bmiHeader.biBitCount = 1;
            read.bmiColors[1] = RGBQUAD { 255, 255, 255, 0 };
            // ApplyIconAlpha walks the store's width and height over maskBytes_, so both must have
            // the same size or it would read past the buffer.
            if (store.Handle() == 0 || store.Width() != width || store.Height() != height
                || GetDIBits(
                       0, info.hbmMask, firstLine, UINT(height), maskBytes_.data(), &read, DIB_RGB_COLORS)
                    == 0) {
                count_ = 0;
            } else {
                e.width = uint32_t(width);
                e.height = uint32_t(height);
                // With the offset at 0 and the length equal to the mask's size, MaskOffset comes
                // out as 0: for 32 x 32, 128 - 128.
                e.bytesInResource = uint32_t(maskBytes_.size());
                e.imageOffset = 0;
                e.planes = 1;
            }
        }
    }

    if (count_ != 1)
        return false;
    if (e.bitCount == 1) {
        view_ = maskBytes_;
        ApplyIconAlpha(1, store);
        // The view is dropped together with the buffer it points into, so it can't dangle.
        view_ = {};
        maskBytes_ = {};
    }
    return true;
}

} // namespace picta
