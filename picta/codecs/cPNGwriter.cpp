#include "picta/codecs/cPNGwriter.h"

namespace picta {

// Writes nothing until the PNG writer is built here.
bool cPNGwriter::EncodePNG(const c32bppDIB&, ByteArray& out)
{
    out.clear();
    return false;
}

} // namespace picta
