#pragma once

// Picture bytes through Picta's image store, then through what the control
// does with a loaded store.
#include "picta/image/c32bppDIB.h"

#include <cstdint>
#include <cstdlib>

namespace capsilo::fuzz {

inline void loadAndUse(const uint8_t* data, size_t size, bool withZlib)
{
    picta::c32bppDIB store;
    if (!withZlib)
        store.zlibNames({});
    if (!store.LoadPicture_Stream({ data, size }, 0, 0, 0, 0, true)) {
        if (store.Handle() != 0)
            std::abort(); // a failed load leaves the store empty
        return;
    }
    if (store.Width() <= 0 || store.Height() <= 0 || !store.BitsPointer())
        std::abort();
    int32_t alpha = 0;
    store.GetPixel(store.Width() - 1, store.Height() - 1, alpha, false);
    if (uint64_t(store.Width()) * uint64_t(store.Height()) <= 1 << 20) {
        picta::ByteArray out;
        store.GetDIBbits(out, false, false, false, true, false, 0, 0, 0, 0, false);
        store.SaveToStream(out);
        std::vector<std::array<int32_t, 4>> sizes;
        store.SourceIconSizes(sizes);
        store.LoadPicture_FromOrignalFormat();
    }
}

} // namespace capsilo::fuzz
