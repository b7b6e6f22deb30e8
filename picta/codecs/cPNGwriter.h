#pragma once

#include "picta/codecs/modParsers.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace picta {

class c32bppDIB;

// The store's picture as an 8-bit PNG of the smallest fitting form: palette
// (up to 256 pixel values), grey, truecolour with a transparent key colour
// or without transparency, truecolour with alpha. It writes IHDR, PLTE,
// tRNS, one IDAT and IEND, nothing else, and needs zlib.
class cPNGwriter {
public:
    // True when outStream holds a complete PNG; on false it is empty.
    bool EncodePNG(const c32bppDIB& store, ByteArray& outStream);

private:
    bool PreparePalette(const c32bppDIB& store, bool alpha);
    void PrepareTrueColor(const c32bppDIB& store, bool alpha);
    bool findKeyColour(const c32bppDIB& store);
    void WriteIHDR(const c32bppDIB& store, ByteArray& out);
    void WritePLTE(ByteArray& out);
    void WriteTRNS(ByteArray& out);
    bool WriteIDAT(const c32bppDIB& store, ByteArray& out);
    void WriteIEND(ByteArray& out);
    void writeChunk(ByteArray& out, const char* type, std::span<const uint8_t> data);
    uint32_t ChunkCRC(std::span<const uint8_t> typeAndData);

    std::unique_ptr<ZlibBinding> zlib_;
    // The PLTE chunk's data: red, green, blue per entry.
    std::vector<uint8_t> palette_;
    // The tRNS chunk's data.
    std::vector<uint8_t> transparency_;
    // The picture in the chosen form, rows in the store's order (bottom-up):
    // 1 byte a pixel (index or grey), 3 (red, green, blue; rows padded to 4
    // bytes) or 4 (red, green, blue, alpha).
    std::vector<uint8_t> pixels_;
    size_t pixelRowBytes_ = 0;
    // -1: none. Grey: the transparent level. Truecolour: the transparent
    // colour as red + green * 256 + blue * 65536.
    int32_t transparencyKey_ = -1;
    int32_t colourType_ = 0;
};

} // namespace picta
