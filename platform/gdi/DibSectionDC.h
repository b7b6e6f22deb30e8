#pragma once

#include "platform/gdi/GdiRaii.h"

#include <cstdint>

namespace platform::gdi {

// A memory device context with a DIB section selected into it for the
// object's whole life. Ending it selects the context's first bitmap back,
// then deletes the section, then the context: a section still selected
// could not be deleted. Empty (every handle 0) when any step failed.
class DibSectionDC {
public:
    DibSectionDC() = default;
    // The context is compatible with `compatible` (0: the screen); the
    // section is laid out as CreateDIBSection lays out `info`.
    DibSectionDC(HDC compatible, const BITMAPINFO& info, UINT usage = DIB_RGB_COLORS);
    // The section's pixels are `memory`, as CreateDIBSectionOver takes it
    // (freed with the section, or at once when a step fails).
    DibSectionDC(HDC compatible, const BITMAPINFOHEADER& header, void* memory);
    ~DibSectionDC() { reset(); }
    DibSectionDC(DibSectionDC&& other) noexcept;
    DibSectionDC& operator=(DibSectionDC&& other) noexcept;
    DibSectionDC(const DibSectionDC&) = delete;
    DibSectionDC& operator=(const DibSectionDC&) = delete;

    explicit operator bool() const { return bits_ != nullptr; }
    HDC dc() const { return dc_.get(); }
    HBITMAP bitmap() const { return bitmap_.get(); }
    // The section's pixel memory, laid out as its header says.
    uint8_t* bits() const { return bits_; }

    void reset();

private:
    UniqueDC dc_;
    UniqueGdiObject bitmap_;
    HGDIOBJ previous_ = 0;
    uint8_t* bits_ = nullptr;
};

} // namespace platform::gdi
