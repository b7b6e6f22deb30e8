#pragma once

#include "picta/codecs/modParsers.h"

#include <cstdint>
#include <span>
#include <string>

namespace picta {

class c32bppDIB;

// PNG into the store; GDI+ first, the own decoder when that fails.
class cPNGparser {
public:
    // True when the data is PNG (whether a picture arrived: the store's Handle).
    bool LoadStream(
        std::span<const uint8_t> bytes, c32bppDIB& store, int32_t start, int32_t length, uint32_t gdiToken);
    bool LoadFile(
        modParsers::FileHandle file, const std::string& fileName, c32bppDIB& store, uint32_t gdiToken);
};

} // namespace picta
