#include "picta/codecs/cPNGparser.h"

namespace picta {

// Declines every stream until the PNG reader is built here.
bool cPNGparser::LoadStream(std::span<const uint8_t>, c32bppDIB&, int32_t, int32_t, uint32_t)
{
    return false;
}

bool cPNGparser::LoadFile(modParsers::FileHandle, const std::string&, c32bppDIB&, uint32_t)
{
    return false;
}

} // namespace picta
