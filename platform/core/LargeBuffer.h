#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace platform::core {

struct LargeBufferFree {
    void operator()(void* p) const noexcept { std::free(p); }
};

// Uninitialised memory for a large working array that is filled at once.
// Arrays of several megabytes are placed so that the system can back them
// with huge pages, which spares one page fault per 4 KiB on first touch.
// Throws std::bad_alloc when the memory cannot be had.
void* allocateLargeBuffer(std::size_t bytes);

template <class T> using LargeArray = std::unique_ptr<T[], LargeBufferFree>;

template <class T> LargeArray<T> makeLargeArray(std::size_t count)
{
    if (count > static_cast<std::size_t>(-1) / sizeof(T))
        throw std::bad_alloc();
    return LargeArray<T>(static_cast<T*>(allocateLargeBuffer(count * sizeof(T))));
}

} // namespace platform::core
