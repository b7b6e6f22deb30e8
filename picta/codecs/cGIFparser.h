#pragma once

#include "picta/codecs/modParsers.h"

#include <cstdint>
#include <span>

namespace picta {

class c32bppDIB;

// The first image of a GIF, with the transparency of its control extension.
class cGIFparser {
public:
    // bytes[start, start + length) is the file. True when the data is a GIF
    // this reader handled: the store then holds the picture, or is empty when
    // the file's blocks turned out damaged. False for anything else, the store
    // emptied when the first image's codes break off and left as it was
    // otherwise.
    bool LoadStream(std::span<const uint8_t> bytes, c32bppDIB& store, int32_t start, int32_t length);
};

} // namespace picta
