#include "platform/core/LargeBuffer.h"

#include <sys/mman.h>

namespace platform::core {

namespace {

constexpr std::size_t kHugePage = std::size_t { 2 } << 20;

} // namespace

void* allocateLargeBuffer(std::size_t bytes)
{
    if (bytes < kHugePage) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    if (rounded < bytes)
        throw std::bad_alloc();
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
    // Only advice: without huge pages the memory works as it is.
    ::madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

} // namespace platform::core
