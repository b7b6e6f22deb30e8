// Picta's inflate decoder on any bytes: the first two give the output size
// in 16-byte units (up to 1 MiB, plus 0..6 for odd sizes), the rest is the
// zlib stream. The decoder may write no byte past the output and must say
// how far it got within it; read as a stream through a small window, it
// gives the same bytes and the same verdict.
#include "picta/codecs/InflateDecoder.h"

#include <algorithm>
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
    const bool whole = decoder.Inflate(out, { data + 2, size - 2 });
    if (decoder.outputPosition() > outSize)
        std::abort();

    picta::InflateDecoder streamed(300 + data[1] % 64);
    streamed.Begin({ data + 2, size - 2 }, outSize);
    std::vector<uint8_t> piece(1 + data[0] % 61 * 97);
    bool ok = true;
    for (size_t at = 0; at < outSize && ok; at += piece.size()) {
        const size_t n = std::min(piece.size(), outSize - at);
        ok = streamed.Read(piece.data(), n);
        if (ok && whole
            && !std::equal(piece.begin(), piece.begin() + ptrdiff_t(n), out.begin() + ptrdiff_t(at)))
            std::abort();
    }
    if ((ok && streamed.Finish()) != whole)
        std::abort();
    return 0;
}
