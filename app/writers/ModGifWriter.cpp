/*
 * Writes an 8-bit picture and its palette as a single-image GIF file. WriteGif checks its
 * arguments, then puts header, global colour table, optional comment and transparency extensions,
 * image descriptor and pixel data in the order the format demands, and commits the output at the
 * end. GifLzwCoder makes the pixel data: GifCompress pulls pixels through GifNextPixel, finds
 * known strings in a hash table and passes codes to GifOutputCode, which packs bits into bytes;
 * GifCharOut gathers these into sub-blocks that GifFlushBlock writes.
 */
#include "app/writers/ModGifWriter.h"

#include "app/writers/GifFileOutput.h"

#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"

#include <array>
#include <vector>

namespace core = platform::core;

namespace {

constexpr std::array<uint32_t, 17> kMasks = [] {
    std::array<uint32_t, 17> m {};
    for (int n = 0; n <= 16; ++n)
        m[static_cast<size_t>(n)] = (uint32_t { 1 } << n) - 1;
    return m;
}();

constexpr int kHashSize = 5003;
constexpr int kMaxBits = 12;
constexpr int kMaxMaxCode = 1 << kMaxBits;

// The classic hashed LZW compressor of GIF: 12-bit codes at most, a clear
// code when the code table is full, codes packed least significant bit
// first into data sub-blocks of at most 254 bytes.
class GifLzwCoder {
public:
    GifLzwCoder(const cDib1& picture, bool interlaced, GifFileOutput& out)
        : picture_(picture)
        , interlaced_(interlaced)
        , out_(out)
    {
    }

    void GifCompress(int initBits);

private:
    int GifNextPixel();
    void nextRow();
    void GifOutputCode(int code);
    void GifClearBlock();
    void GifClearHash() { hashTable_.fill(-1); }
    void GifCharInit() { blockCount_ = 0; }
    void GifCharOut(uint8_t c)
    {
        block_[static_cast<size_t>(++blockCount_)] = c;
        if (blockCount_ >= 254)
            GifFlushBlock();
    }
    void GifFlushBlock();

    const cDib1& picture_;
    const bool interlaced_;
    GifFileOutput& out_;

    int64_t remaining_ = 0;
    int32_t x_ = 0, y_ = 0;
    int pass_ = 0;
    const uint8_t* row_ = nullptr;

    int initBits_ = 0;
    int nBits_ = 0;
    int maxCode_ = 0;
    int clearCode_ = 0;
    int eofCode_ = 0;
    int freeEnt_ = 0;
    bool clearFlag_ = false;
    std::array<int32_t, kHashSize> hashTable_ {};
    std::array<int32_t, kHashSize> codeTable_ {};
    uint32_t accumulator_ = 0;
    int pendingBits_ = 0;
    std::array<uint8_t, 256> block_ {}; // [0] is the count byte
    int blockCount_ = 0;
};

void GifLzwCoder::GifCompress(int initBits)
{
    initBits_ = initBits;
    nBits_ = initBits;
    // For a 256-colour picture initBits is 9: codes up to 511 fit, 256 clears, 257 ends the data
    // and new strings start at 258.
    maxCode_ = (1 << nBits_) - 1;
    clearCode_ = 1 << (initBits - 1);
    eofCode_ = clearCode_ + 1;
    freeEnt_ = clearCode_ + 2;
    clearFlag_ = false;
    accumulator_ = 0;
    pendingBits_ = 0;
    GifCharInit();
    remaining_ = int64_t { picture_.Width() } * picture_.Height();
    x_ = y_ = pass_ = 0;
    row_ = picture_.scanline(0);

    int hashShift = 0;
    // 5003 doubles four times before it passes 65535, so the shift is 4. The first probe (c << 4)
    // ^ ent is then at most 4095 and stays inside the table.
    for (long fcode = kHashSize; fcode < 65536; fcode *= 2)
        ++hashShift;
    hashShift = 8 - hashShift;

    GifClearHash();
    GifOutputCode(clearCode_);

    int ent = GifNextPixel();
    for (int c = GifNextPixel(); c != -1; c = GifNextPixel()) {
        // ent stays below 4096, so the pixel from bit 12 up and the prefix code below it make a
        // key unique to the pair.
        const int32_t key = (c << kMaxBits) + ent;
        int i = (c << hashShift) ^ ent;
        if (hashTable_[static_cast<size_t>(i)] == key) {
            ent = codeTable_[static_cast<size_t>(i)];
            continue;
        }
        if (hashTable_[static_cast<size_t>(i)] >= 0) {
            // Further probes use a fixed step. 5003 is prime, so the step can reach every slot,
            // and with codes capped at 4096 there is room left for the search to end.
            const int step = i == 0 ? 1 : kHashSize - i;
            bool found = false;
            do {
                i -= step;
                if (i < 0)
                    i += kHashSize;
                if (hashTable_[static_cast<size_t>(i)] == key) {
                    found = true;
                    break;
                }
            } while (hashTable_[static_cast<size_t>(i)] > 0);
            if (found) {
                ent = codeTable_[static_cast<size_t>(i)];
                continue;
            }
        }
        GifOutputCode(ent);
        ent = c;
        // i is the slot where the search stopped. Once the 4096 codes are used up, the dictionary
        // is cleared instead, and the current pixel starts the next string.
        if (freeEnt_ < kMaxMaxCode) {
            codeTable_[static_cast<size_t>(i)] = freeEnt_++;
            hashTable_[static_cast<size_t>(i)] = key;
        } else {
            GifClearBlock();
        }
    }
    GifOutputCode(ent);
    GifOutputCode(eofCode_);
}

// Pixels in row order, then -1.
int GifLzwCoder::GifNextPixel()
{
    if (remaining_ == 0)
        return -1;
    --remaining_;
    const int pixel = row_[x_];
    if (++x_ == picture_.Width()) {
        x_ = 0;
        nextRow();
    }
    return pixel;
}

// Interlaced rows: pass 0 every 8th row from 0, pass 1 every 8th from 4,
// pass 2 every 4th from 2, pass 3 every 2nd from 1.
void GifLzwCoder::nextRow()
{
    static constexpr int kStep[4] = { 8, 8, 4, 2 };
    static constexpr int kStart[4] = { 0, 4, 2, 1 };
    if (!interlaced_) {
        ++y_;
    } else {
        // With 5 rows the order is 0, 4, 2, 1, 3: stepping from 0 to 8 leaves the picture, so pass
        // 1 begins at row 4.
        y_ += kStep[pass_];
        if (y_ >= picture_.Height() && pass_ < 3)
            y_ = kStart[++pass_];
    }
    // After the last pixel y_ may lie below the picture, so no row is fetched.
    if (remaining_ > 0)
        row_ = picture_.scanline(y_);
}

void GifLzwCoder::GifOutputCode(int code)
{
    accumulator_ &= kMasks[static_cast<size_t>(pendingBits_)];
    if (pendingBits_ > 0)
        accumulator_ |= static_cast<uint32_t>(code) << pendingBits_;
    else
        accumulator_ = static_cast<uint32_t>(code);
    pendingBits_ += nBits_;
    while (pendingBits_ >= 8) {
        GifCharOut(static_cast<uint8_t>(accumulator_ & 0xFF));
        accumulator_ >>= 8;
        pendingBits_ -= 8;
    }

    // A new width applies from the next code on: the clear code of a full
    // table still goes out at the old width.
    if (freeEnt_ > maxCode_ || clearFlag_) {
        if (clearFlag_) {
            nBits_ = initBits_;
            maxCode_ = (1 << nBits_) - 1;
            clearFlag_ = false;
        } else {
            // With 9-bit codes, freeEnt_ reaches 512 after code 511 is given out; the next code
            // still goes out with 9 bits and the one after it with 10, in step with a decoder that
            // adds its entries one code later.
            ++nBits_;
            // At 12 bits the limit becomes 4096, which freeEnt_ cannot exceed, so the width never
            // grows to 13.
            maxCode_ = nBits_ == kMaxBits ? kMaxMaxCode : (1 << nBits_) - 1;
        }
    }

    if (code == eofCode_) {
        // The last code may leave up to 7 bits, which go out as a byte padded with zeros.
        while (pendingBits_ > 0) {
            GifCharOut(static_cast<uint8_t>(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            pendingBits_ -= 8;
        }
        GifFlushBlock();
    }
}

void GifLzwCoder::GifClearBlock()
{
    GifClearHash();
    freeEnt_ = clearCode_ + 2;
    clearFlag_ = true;
    GifOutputCode(clearCode_);
}

void GifLzwCoder::GifFlushBlock()
{
    // A sub-block of length 0 would mark the end of the image data.
    if (blockCount_ == 0)
        return;
    block_[0] = static_cast<uint8_t>(blockCount_);
    out_.put(std::span<const uint8_t>(block_.data(), static_cast<size_t>(blockCount_) + 1));
    blockCount_ = 0;
}

void GifWriteComment(GifFileOutput& out, const std::string& ansi)
{
    out.put(static_cast<uint8_t>(ansi.size()));
    out.put(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size()));
}

} // namespace

namespace ModGifWriter {

// kMasks is built at compile time, so nothing is left to do.
void GifInitMasks() { }

bool WriteGif(const std::string& FileName, const cDib1& picture, const cPal8bpp& palette,
    int16_t TransparentIndex, bool Interlaced, const std::string& Comment)
{
    const int entries = palette.Entries();
    if (entries < 1 || picture.BPP() != 8 || picture.Width() < 1 || picture.Height() < 1)
        core::raise(core::vbErrInvalidCall);
    const std::string comment = core::toAnsi(Comment);
    // The comment is measured in ANSI bytes because its length must fit one byte.
    if (entries > 256 || TransparentIndex > 255 || comment.size() > 255 || picture.Width() > 32767
        || picture.Height() > 32767)
        core::raise(core::vbErrOverflow);

    int b = 1;
    while ((1 << b) < entries)
        ++b;
    // Five entries give b = 3: eight colours in 24 bytes, with the three unused ones left black.
    std::vector<uint8_t> colourTable(static_cast<size_t>(3) << b, 0);
    for (int i = 0; i < entries; ++i) {
        const auto e = static_cast<uint8_t>(i);
        colourTable[static_cast<size_t>(i) * 3] = palette.rgbR(e);
        colourTable[static_cast<size_t>(i) * 3 + 1] = palette.rgbG(e);
        colourTable[static_cast<size_t>(i) * 3 + 2] = palette.rgbB(e);
    }
    // Pass 1 starts at row 4, which a picture of 4 rows or fewer does not have.
    const bool interlace = Interlaced && picture.Height() > 4;
    const int minCodeSize = b == 1 ? 2 : b;
    const auto width = static_cast<uint16_t>(picture.Width());
    const auto height = static_cast<uint16_t>(picture.Height());
    const auto sizeBits = static_cast<uint8_t>(b - 1);

    GifFileOutput out(FileName);
    const bool extended = TransparentIndex >= 0 || !comment.empty();
    for (const char c : std::string_view(extended ? "GIF89a" : "GIF87a"))
        out.put(static_cast<uint8_t>(c));
    out.put16(width);
    out.put16(height);
    // Global table present, 8 bits per primary colour, and a size field n that means 2^(n + 1)
    // colours.
    out.put(static_cast<uint8_t>(0xF0 | sizeBits));
    out.put(0); // background colour index
    out.put(0); // pixel aspect ratio
    out.put(colourTable);

    if (!comment.empty()) {
        out.put(0x21);
        out.put(0xFE);
        GifWriteComment(out, comment);
        out.put(0);
    }
    if (TransparentIndex >= 0) {
        static constexpr uint8_t control[] = { 0x21, 0xF9, 4, 0x01, 0, 0 };
        out.put(control);
        out.put(static_cast<uint8_t>(TransparentIndex));
        out.put(0);
    }

    out.put(0x2C);
    out.put16(0);
    out.put16(0);
    out.put16(width);
    out.put16(height);
    // The size bits repeat the global table's although no local table follows.
    out.put(static_cast<uint8_t>(sizeBits | (interlace ? 0x40 : 0)));
    out.put(static_cast<uint8_t>(minCodeSize));
    GifLzwCoder(picture, interlace, out).GifCompress(minCodeSize + 1);
    // Ends the sub-blocks; 0x3B then closes the file.
    out.put(0);
    out.put(0x3B);
    out.commit();
    return true;
}

} // namespace ModGifWriter
