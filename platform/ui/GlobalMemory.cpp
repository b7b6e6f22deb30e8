/*
 * Hands out byte blocks under numeric handles, all kept in one process-wide map. GlobalLock and
 * GlobalUnlock keep a count per block. GlobalFree erases the entry whatever that count is, which
 * ends any address still held.
 */
#include "platform/ui/GlobalMemory.h"

#include <map>
#include <new>
#include <vector>

namespace platform::ui {

namespace {

struct Block {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

// The program is single-threaded: the blocks need no lock of their own.
struct Blocks {
    std::map<HGLOBAL, Block> live;
    HGLOBAL next = 1;
};

Blocks& blocks()
{
    static Blocks table;
    return table;
}

Block* find(HGLOBAL handle)
{
    auto& live = blocks().live;
    const auto it = live.find(handle);
    return it == live.end() ? nullptr : &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(uint32_t, std::size_t bytes)
{
    if (bytes == 0)
        return 0;
    Blocks& table = blocks();
    try {
        // Every block starts zeroed, as GMEM_ZEROINIT asks; nobody relies on
        // garbage.
        Block block { std::vector<uint8_t>(bytes), 0 };
        // Taken only once the bytes are allocated, and not given out again after a free.
        const HGLOBAL handle = table.next++;
        table.live.emplace(handle, std::move(block));
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void* GlobalLock(HGLOBAL handle)
{
    Block* block = find(handle);
    if (!block)
        return nullptr;
    ++block->locks;
    // The address holds until GlobalFree, since other blocks coming or going do not move this
    // one's bytes.
    return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL handle)
{
    Block* block = find(handle);
    if (!block || block->locks == 0)
        return false;
    // After two locks the first unlock returns true, the second false.
    return --block->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    return blocks().live.erase(handle) ? 0 : handle;
}

std::size_t GlobalSize(HGLOBAL handle)
{
    const Block* block = find(handle);
    return block ? block->bytes.size() : 0;
}

} // namespace platform::ui
