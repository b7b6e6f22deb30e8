#include "picta/codecs/cICOparser.h"

namespace picta {

// Declines every stream until the icon reader is built here.
bool cICOparser::LoadStream(
    std::span<const uint8_t>, int32_t, int32_t, c32bppDIB*, int32_t, int32_t&, int32_t, uint32_t)
{
    return false;
}

bool cICOparser::ConvertstdPicTo32bpp(platform::gdi::HICON, c32bppDIB&)
{
    return false;
}

int32_t cICOparser::Width(int32_t) const
{
    return 0;
}

int32_t cICOparser::Height(int32_t) const
{
    return 0;
}

int32_t cICOparser::bitDepth(int32_t) const
{
    return 0;
}

} // namespace picta
