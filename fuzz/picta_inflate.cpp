// Picta's inflate decoder on any bytes: the first two give the output size
// in 16-byte units (up to 1 MiB, plus 0..6 for odd sizes), the rest is the
// zlib stream. The decoder may write no byte past the output and must say
// how far it got within it.
#include "picta/codecs/InflateDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t outSize = (size_t(data[0]) | size_t(data[1]) << 8) * 16 + data[0] % 7;
    // Exactly the output size, so that AddressSanitizer sees a write past it.
    std::vector<uint8_t> out(outSize);
    picta::InflateDecoder decoder;
    decoder.Inflate(out, { data + 2, size - 2 });
    if (decoder.outputPosition() > outSize)
        std::abort();
    return 0;
}
