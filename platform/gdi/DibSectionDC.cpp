/*
 * Sets up and takes down a memory device context together with its selected DIB section. Both
 * constructors create the context, then the section, then select it; a nonzero previous_ marks
 * success, and bits_ is set last, so the object tests true only when every step worked.
 */
#include "platform/gdi/DibSectionDC.h"

#include <cstdlib>
#include <utility>

namespace platform::gdi {

DibSectionDC::DibSectionDC(HDC compatible, const BITMAPINFO& info, UINT usage)
    : dc_(CreateCompatibleDC(compatible))
{
    if (!dc_)
        return;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, usage, &bits));
    if (bitmap_ && bits)
        previous_ = SelectObject(dc_.get(), bitmap_.get());
    if (!previous_) {
        reset();
        return;
    }
    bits_ = static_cast<uint8_t*>(bits);
}

DibSectionDC::DibSectionDC(HDC compatible, const BITMAPINFOHEADER& header, void* memory)
    : dc_(CreateCompatibleDC(compatible))
{
    // Only here is the memory freed directly: once CreateDIBSectionOver is called it answers for
    // it, so the failure path below must not free it again.
    if (!dc_) {
        std::free(memory);
        return;
    }
    bitmap_.reset(CreateDIBSectionOver(&header, memory));
    if (bitmap_)
        previous_ = SelectObject(dc_.get(), bitmap_.get());
    if (!previous_) {
        reset();
        return;
    }
    bits_ = static_cast<uint8_t*>(memory);
}

DibSectionDC::DibSectionDC(DibSectionDC&& other) noexcept
    : dc_(std::move(other.dc_))
    , bitmap_(std::move(other.bitmap_))
    , previous_(std::exchange(other.previous_, 0))
    , bits_(std::exchange(other.bits_, nullptr))
{
}

DibSectionDC& DibSectionDC::operator=(DibSectionDC&& other) noexcept
{
    if (this != &other) {
        // Must run before the moves: assigning dc_ first would delete the old context while its
        // section is still selected.
        reset();
        dc_ = std::move(other.dc_);
        bitmap_ = std::move(other.bitmap_);
        previous_ = std::exchange(other.previous_, 0);
        bits_ = std::exchange(other.bits_, nullptr);
    }
    return *this;
}

void DibSectionDC::reset()
{
    if (previous_)
        SelectObject(dc_.get(), previous_);
    previous_ = 0;
    bits_ = nullptr;
    bitmap_.reset();
    dc_.reset();
}

} // namespace platform::gdi
