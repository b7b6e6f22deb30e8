#pragma once

#include <tiffio.h>

#include <cstdarg>
#include <memory>

namespace platform::gdiplus {

// What the libtiff reader and writer share: libtiff's messages kept off
// stderr, an error marked in a flag, no file mapping, nothing to close.
struct TiffFailure {
    bool failed = false; // libtiff reported an error
};

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct TiffOptionsFree {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};
using TiffOptionsPtr = std::unique_ptr<TIFFOpenOptions, TiffOptionsFree>;

// Options whose error handler marks failure and whose warnings are dropped;
// null when memory is missing.
inline TiffOptionsPtr quietTiffOptions(TiffFailure& failure)
{
    TiffOptionsPtr options(TIFFOpenOptionsAlloc());
    if (!options)
        return options;
    TIFFOpenOptionsSetErrorHandlerExtR(
        options.get(),
        [](TIFF*, void* user, const char*, const char*, va_list) {
            static_cast<TiffFailure*>(user)->failed = true;
            return 1;
        },
        &failure);
    TIFFOpenOptionsSetWarningHandlerExtR(
        options.get(), [](TIFF*, void*, const char*, const char*, va_list) { return 1; }, nullptr);
    return options;
}

inline int closeNothing(thandle_t)
{
    return 0;
}
inline int noMapping(thandle_t, void**, toff_t*)
{
    return 0;
}
inline void noUnmapping(thandle_t, void*, toff_t) { }

} // namespace platform::gdiplus
