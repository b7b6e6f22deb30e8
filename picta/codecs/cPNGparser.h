#pragma once

#include "picta/codecs/InflateDecoder.h"
#include "picta/codecs/modParsers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace picta {

class c32bppDIB;

// PNG into the store; GDI+ first, the own decoder when that fails. The
// result tells that the data is PNG; whether a picture arrived, the store's
// Handle tells. A reader object serves one load.
class cPNGparser {
public:
    // bytes[start, start + length) is the stream; a range outside the array
    // is not PNG.
    bool LoadStream(
        std::span<const uint8_t> bytes, c32bppDIB& store, int32_t start, int32_t length, uint32_t gdiToken);
    bool LoadFile(
        modParsers::FileHandle file, const std::string& fileName, c32bppDIB& store, uint32_t gdiToken);

    // Where a pass's pixels lie in the picture: the seven passes of Adam7,
    // and the whole picture as the one pass of a picture without interlace.
    struct Pass {
        uint32_t row, column, rowStep, columnStep;
    };
    static constexpr std::array<Pass, 7> kAdam7 { { { 0, 0, 8, 8 }, { 0, 4, 8, 8 }, { 4, 0, 8, 4 },
        { 0, 2, 4, 4 }, { 2, 0, 4, 2 }, { 0, 1, 2, 2 }, { 1, 0, 2, 1 } } };
    static constexpr Pass kWholePicture { 0, 0, 1, 1 };

private:
    bool ParsePNG(modParsers::FileHandle file, const std::string& fileName, std::span<const uint8_t> stream,
        uint32_t gdiToken);
    bool walkChunks(std::span<const uint8_t> stream);
    void DecodeImageData();
    bool ParseIHDR(std::span<const uint8_t> data, uint32_t crc, std::span<const uint8_t> typeAndData);
    bool ParsePLTE(std::span<const uint8_t> data, uint32_t crc, std::span<const uint8_t> typeAndData);
    void ParseTRNS(std::span<const uint8_t> data, uint32_t crc, std::span<const uint8_t> typeAndData);
    bool CheckCRC(std::span<const uint8_t> typeAndData, uint32_t crc);
    void BuildDefaultPalette();
    // How decoding the rows ended: done, or on data the inflate refused, on
    // rows that are bad, or without memory for the picture.
    enum class Rows { Done, InflateFailed, Refused, NoMemory };
    Rows DecodeRows(InflateStream& data);
    void convertRow(const uint8_t* row, uint32_t passRow, const Pass& pass, uint32_t columns);

    uint32_t passColumns(const Pass& pass) const;
    uint32_t passRows(const Pass& pass) const;
    uint64_t RowBytes(uint64_t pixels) const;
    uint32_t bitsPerPixel() const;
    uint32_t filterStep() const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    uint8_t bitDepth_ = 0;
    uint8_t colourType_ = 0;
    uint8_t interlace_ = 0;
    // Red, green, blue triples; 256 entries once decoding starts.
    std::vector<uint8_t> palette_;
    std::vector<uint8_t> transparency_;
    // -1: no transparency; grey: the grey sample's low byte; truecolour: the
    // low bytes of red, green, blue as red * 65536 + green * 256 + blue;
    // palette: 0.
    int32_t transparencyKey_ = -1;
    // 0 until an IHDR gave it.
    uint64_t decodedSize_ = 0;
    std::unique_ptr<ZlibBinding> zlib_;
    c32bppDIB* store_ = nullptr;
    std::vector<uint8_t> idat_;
    InflateDecoder inflate_;
};

} // namespace picta
