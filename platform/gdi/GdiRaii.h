#pragma once

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"

#include <cstddef>
#include <utility>

namespace platform::gdi {

// Owns one handle and frees it with Free when it ends.
template <bool (*Free)(HGDIOBJ)> class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HGDIOBJ handle)
        : handle_(handle)
    {
    }
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(other.release())
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        reset(other.release());
        return *this;
    }

    HGDIOBJ get() const { return handle_; }
    explicit operator bool() const { return handle_ != 0; }
    HGDIOBJ release() { return std::exchange(handle_, 0); }
    void reset(HGDIOBJ handle = 0)
    {
        if (handle_)
            Free(handle_);
        handle_ = handle;
    }

private:
    HGDIOBJ handle_ = 0;
};

// A pen, brush, font, bitmap or region, deleted with DeleteObject.
using UniqueGdiObject = UniqueHandle<DeleteObject>;
// A device context, deleted with DeleteDC.
using UniqueDC = UniqueHandle<DeleteDC>;

// A device context lent by a window (or the screen), given back with
// Release(window, dc) when it ends.
template <class Window, int (*Release)(Window, HDC)> class BorrowedDC {
public:
    BorrowedDC(Window window, HDC dc)
        : window_(window)
        , dc_(dc)
    {
    }
    ~BorrowedDC()
    {
        if (dc_)
            Release(window_, dc_);
    }
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != 0; }

private:
    Window window_;
    HDC dc_;
};

// Selects an object into a device context and selects the previous one back
// when it ends.
class ScopedSelect {
public:
    ScopedSelect(HDC hdc, HGDIOBJ object)
        : hdc_(hdc)
        , previous_(SelectObject(hdc, object))
    {
    }
    ~ScopedSelect()
    {
        if (previous_)
            SelectObject(hdc_, previous_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

    // The object that was selected before; 0 when the selection failed.
    HGDIOBJ previous() const { return previous_; }

private:
    HDC hdc_;
    HGDIOBJ previous_;
};

// The GDI objects alive now, stock objects left out: a test compares the
// count before and after to find a leak.
std::size_t GdiObjectCount();

} // namespace platform::gdi
