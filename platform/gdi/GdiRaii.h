#pragma once

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"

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

} // namespace platform::gdi
