// The PNG reader's rows: unfiltering and conversion into the store's
// premultiplied, bottom-up pixels.
#include "picta/codecs/cPNGparser.h"

#include "picta/codecs/PngFormat.h"

#include "picta/image/c32bppDIB.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace picta {

namespace {

// x * a / 255 rounded down, for x and a up to 255.
inline uint8_t premultiplied(uint32_t x, uint32_t a)
{
    // Adding v >> 8 and 1 turns the shift by 8 into an exact division by 255. For x = 255 and a =
    // 128, v is 32640 and 32640 + 1 + 127 = 32768 gives 128; without the 1 it would give 127.
    const uint32_t v = x * a;
    return uint8_t((v + 1 + (v >> 8)) >> 8);
}

// Pixels that end with alpha 0 are not written: the store starts 0, 0, 0, 0.
inline void putPixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (a == 0)
        return;
    if (a == 255) {
        d[0] = uint8_t(b);
        d[1] = uint8_t(g);
        d[2] = uint8_t(r);
        d[3] = 255;
        return;
    }
    d[0] = premultiplied(b, a);
    d[1] = premultiplied(g, a);
    d[2] = premultiplied(r, a);
    d[3] = uint8_t(a);
}

// Works in place from left to right, because each byte needs its left neighbour already restored.
// The first pixel has none and stays as read. Sums wrap at 256: 200 + 100 becomes 44.
void UnfilterSub(uint8_t* row, size_t n, size_t step)
{
    for (size_t i = step; i < n; ++i)
        row[i] = uint8_t(row[i] + row[i - step]);
}

// The row above must already be unfiltered. For the first row of a pass DecodeRows supplies zeros,
// which leave the bytes as they are.
void UnfilterUp(uint8_t* row, const uint8_t* above, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        row[i] = uint8_t(row[i] + above[i]);
}

void UnfilterAverage(uint8_t* row, const uint8_t* above, size_t n, size_t step)
{
    for (size_t i = 0; i < step && i < n; ++i)
        row[i] = uint8_t(row[i] + (above[i] >> 1));
    // The sum is an int, so its carry survives until the halving: 200 and 100 give 150, not 22.
    for (size_t i = step; i < n; ++i)
        row[i] = uint8_t(row[i] + ((row[i - step] + above[i]) >> 1));
}

void UnfilterPaeth(uint8_t* row, const uint8_t* above, size_t n, size_t step)
{
    // Left and upper left count as 0 for the first pixel, and the Paeth predictor then picks the
    // byte above.
    for (size_t i = 0; i < step && i < n; ++i)
        row[i] = uint8_t(row[i] + above[i]);
    for (size_t i = step; i < n; ++i)
        row[i] = uint8_t(row[i] + PaethPredictor(row[i - step], above[i], above[i - step]));
}

} // namespace

uint32_t cPNGparser::passColumns(const Pass& pass) const
{
    const uint32_t w = uint32_t(width_);
    // Full steps give one column each; a remainder adds one when it reaches past the pass's first
    // column. Width 5 with column 4 and step 8 gives 0 + 1, width 4 gives 0.
    return w / pass.columnStep + (w % pass.columnStep > pass.column ? 1 : 0);
}

uint32_t cPNGparser::passRows(const Pass& pass) const
{
    const uint32_t h = uint32_t(height_);
    return h / pass.rowStep + (h % pass.rowStep > pass.row ? 1 : 0);
}

uint32_t cPNGparser::bitsPerPixel() const
{
    // Samples per pixel times bit depth; grey and palette pictures have one sample.
    switch (colourType_) {
    case 2:
        return 3u * bitDepth_;
    case 4:
        return 2u * bitDepth_;
    case 6:
        return 4u * bitDepth_;
    default:
        return bitDepth_;
    }
}

uint32_t cPNGparser::filterStep() const
{
    // Filters work on whole bytes, so pixels narrower than a byte use the byte before: 1 bit gives
    // 1, 16-bit truecolour gives 48 / 8 = 6.
    return std::max(1u, bitsPerPixel() / 8);
}

uint64_t cPNGparser::RowBytes(uint64_t pixels) const
{
    // Rows end on a whole byte: 3 pixels of 4 bits are 12 bits and take 2 bytes.
    return (pixels * bitsPerPixel() + 7) / 8;
}

cPNGparser::Rows cPNGparser::DecodeRows(InflateStream& data)
{
    const std::span<const Pass> passes
        = interlace_ == 0 ? std::span<const Pass>(&kWholePicture, 1) : std::span<const Pass>(kAdam7);
    const size_t step = filterStep();
    // Each row with its filter byte first, and the row above it.
    const size_t widest = size_t(RowBytes(uint64_t(width_))) + 1;
    // Sized for the full width, which no pass exceeds, so both buffers serve all passes.
    std::vector<uint8_t> current(widest), previous(widest);
    for (const Pass& pass : passes) {
        const uint32_t columns = passColumns(pass);
        const uint32_t rows = passRows(pass);
        // An empty pass has no bytes in the stream, not even filter bytes; reading for it would
        // shift all later rows.
        if (columns == 0 || rows == 0)
            continue;
        const size_t rowBytes = size_t(RowBytes(columns));
        uint8_t* filtered = current.data();
        uint8_t* above = previous.data();
        // Each pass is filtered on its own, so its first row must see zeros above and not the last
        // row of the pass before.
        std::fill_n(above, rowBytes + 1, 0);
        for (uint32_t j = 0; j < rows; ++j) {
            if (!data.Read(filtered, rowBytes + 1))
                return Rows::InflateFailed;
            // The picture's memory once the header and the first row stand.
            if (!store_->Handle() && !store_->InitializeDIB(width_, height_))
                return Rows::NoMemory;
            uint8_t* row = filtered + 1;
            switch (filtered[0]) {
            case 0:
                break;
            case 1:
                UnfilterSub(row, rowBytes, step);
                break;
            case 2:
                UnfilterUp(row, above + 1, rowBytes);
                break;
            case 3:
                UnfilterAverage(row, above + 1, rowBytes, step);
                break;
            case 4:
                UnfilterPaeth(row, above + 1, rowBytes, step);
                break;
            default:
                // Taken unfiltered without interlace; an error in a pass,
                // unless the inflate refuses the data anyway.
                if (interlace_ != 0)
                    return data.Finish() ? Rows::Refused : Rows::InflateFailed;
            }
            convertRow(row, j, pass, columns);
            // The restored row becomes the one above; the older buffer is overwritten by the next
            // read.
            std::swap(filtered, above);
        }
    }
    // The rows alone do not prove the data good: the stream must also reach its proper end.
    return data.Finish() ? Rows::Done : Rows::InflateFailed;
}

void cPNGparser::convertRow(const uint8_t* row, uint32_t passRow, const Pass& pass, uint32_t columns)
{
    const uint32_t y = pass.row + passRow * pass.rowStep;
    // The store's first row is the picture's bottom one. With height 10, the first row of the pass
    // that starts at row 4 goes to store row 5.
    uint8_t* d = store_->BitsPointer() + size_t(uint32_t(height_) - 1 - y) * size_t(store_->scanWidth())
        + size_t(pass.column) * 4;
    const size_t dStep = size_t(pass.columnStep) * 4;
    const bool keyed = transparencyKey_ != -1;

    // The high byte of each 16-bit sample comes first and is the one kept. A key compares both
    // bytes, so transparency_ must then hold the whole colour.
    if (bitDepth_ == 16) {
        const uint8_t* t = transparency_.data();
        switch (colourType_) {
        case 6:
            for (uint32_t k = 0; k < columns; ++k, row += 8, d += dStep)
                putPixel(d, row[0], row[2], row[4], row[6]);
            break;
        case 4:
            for (uint32_t k = 0; k < columns; ++k, row += 4, d += dStep)
                putPixel(d, row[0], row[0], row[0], row[2]);
            break;
        case 2:
            // The samples are compared whole with the transparent colour.
            for (uint32_t k = 0; k < columns; ++k, row += 6, d += dStep)
                if (!keyed || std::memcmp(row, t, 6) != 0)
                    putPixel(d, row[0], row[2], row[4], 255);
            break;
        case 0:
            for (uint32_t k = 0; k < columns; ++k, row += 2, d += dStep)
                if (!keyed || std::memcmp(row, t, 2) != 0)
                    putPixel(d, row[0], row[0], row[0], 255);
            break;
        default:
            // A 16-bit palette picture has no colours: every pixel stays
            // transparent.
            break;
        }
        return;
    }

    if (colourType_ == 6) {
        for (uint32_t k = 0; k < columns; ++k, row += 4, d += dStep)
            putPixel(d, row[0], row[1], row[2], row[3]);
        return;
    }
    if (colourType_ == 4) {
        for (uint32_t k = 0; k < columns; ++k, row += 2, d += dStep)
            putPixel(d, row[0], row[0], row[0], row[1]);
        return;
    }
    if (colourType_ == 2) {
        const uint32_t key = keyed ? uint32_t(transparencyKey_) : 0;
        for (uint32_t k = 0; k < columns; ++k, row += 3, d += dStep) {
            if (keyed && (uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2]) == key)
                continue;
            putPixel(d, row[0], row[1], row[2], 255);
        }
        return;
    }

    // Grey and palette samples of 1 to 8 bits, most significant bits first.
    const uint32_t depth = bitDepth_;
    const uint32_t mask = (1u << depth) - 1;
    // Grey samples go through the table too; its 256 entries cover every sample of up to 8 bits.
    const uint8_t* palette = palette_.data();
    const bool grey = colourType_ == 0;
    for (uint32_t k = 0; k < columns; ++k, d += dStep) {
        const uint32_t bit = k * depth;
        // For depth 2 and k = 5, bit is 10: byte 1, shifted right by 8 - 2 - 2 = 4. Depths 1, 2, 4
        // and 8 never let a sample cross a byte.
        const uint32_t sample = (row[bit >> 3] >> (8 - depth - (bit & 7))) & mask;
        const uint8_t* c = palette + sample * 3;
        if (grey) {
            if (!keyed || sample != uint32_t(transparencyKey_))
                putPixel(d, c[0], c[1], c[2], 255);
        } else {
            // With a key set, the index also selects the alpha, so transparency_ needs an entry
            // for each index that occurs.
            putPixel(d, c[0], c[1], c[2], keyed ? transparency_[sample] : 255);
        }
    }
}

} // namespace picta
