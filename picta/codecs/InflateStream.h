#pragma once

#include <cstddef>
#include <cstdint>

namespace picta {

// The output of a zlib stream handed out in order, a piece at a time, so that
// a reader converts it while it is decoded instead of holding all of it. The
// stream has a size fixed at its start; the pieces together are what decoding
// the whole data into a zeroed block of that size leaves there.
class InflateStream {
public:
    virtual ~InflateStream() = default;

    // The next n bytes into dst: false once the data failed before all of
    // them were decoded. Bytes after the end of the data are zero.
    virtual bool Read(uint8_t* dst, size_t n) = 0;
    // Decodes what was not read and says whether the whole data decoded as
    // decoding it at once judges it.
    virtual bool Finish() = 0;
};

} // namespace picta
