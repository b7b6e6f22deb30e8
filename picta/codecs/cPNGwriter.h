#pragma once

#include "picta/codecs/modParsers.h"

namespace picta {

class c32bppDIB;

// The own PNG encoder, for when GDI+ cannot write one.
class cPNGwriter {
public:
    // True when out holds a complete PNG; out is left empty otherwise.
    bool EncodePNG(const c32bppDIB& store, ByteArray& out);
};

} // namespace picta
