#include "picta/codecs/cGIFparser.h"

namespace picta {

bool cGIFparser::LoadStream(std::span<const uint8_t>, c32bppDIB&, int32_t, int32_t)
{
    return false;
}

} // namespace picta
