#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::ui {

// Movable memory blocks as the clipboard trades them: a handle (0 is none)
// that GlobalLock turns into the block's address until GlobalUnlock. Handles
// are small numbers, unique while the process runs, so they pass as a Long.
using HGLOBAL = uint32_t;

constexpr uint32_t GMEM_FIXED = 0x0000;
constexpr uint32_t GMEM_MOVEABLE = 0x0002;
constexpr uint32_t GMEM_ZEROINIT = 0x0040;
constexpr uint32_t GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// 0 when the memory cannot be had, also for a size of 0.
HGLOBAL GlobalAlloc(uint32_t flags, std::size_t bytes);
// The block's first byte, null for a handle that is none; each lock needs
// its unlock.
void* GlobalLock(HGLOBAL block);
// Whether the block is still locked afterwards.
bool GlobalUnlock(HGLOBAL block);
// 0 for a block that was freed (a locked one too), else the handle itself.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes, 0 for a handle that is none.
std::size_t GlobalSize(HGLOBAL block);

} // namespace platform::ui
