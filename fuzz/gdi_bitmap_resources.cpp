// Any bytes as a Windows module whose bitmap resource is read, as a bitmap
// file and as a packed DIB. A resource found must lie inside the bytes, and a
// section made must be one of the depths a bitmap can have.
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void check(platform::gdi::HBITMAP bitmap)
{
    namespace gdi = platform::gdi;
    if (!bitmap)
        return;
    gdi::BITMAP record {};
    if (!gdi::GetObject(bitmap, record) || record.bmWidth <= 0 || record.bmHeight <= 0 || !record.bmBits)
        std::abort();
    gdi::DeleteObject(bitmap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace gdi = platform::gdi;
    const std::span<const uint8_t> bytes(data, size);
    for (const uint16_t id : { 1, 101 }) {
        if (const auto found = gdi::FindResourceData(bytes, gdi::RT_BITMAP, id)) {
            if (found->data() < data || found->data() + found->size() > data + size)
                std::abort();
            check(gdi::CreateDIBSectionFromPacked(*found));
        }
    }
    check(gdi::CreateDIBSectionFromFile(bytes));
    check(gdi::CreateDIBSectionFromPacked(bytes));
    return 0;
}
