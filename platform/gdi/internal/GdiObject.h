#pragma once

#include "platform/gdi/GdiTypes.h"

#include <memory>

namespace platform::gdi {

enum class ObjectKind { Pen, Brush, DC, Font, Bitmap, Region, Icon };

// Base of everything a handle can name. Objects are shared: a device context
// keeps what is selected into it alive, so a handle deleted too early can never
// leave a dangling pointer behind.
class GdiObject {
public:
    explicit GdiObject(ObjectKind kind)
        : kind_(kind)
    {
    }
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind() const { return kind_; }

    // Stock objects survive DeleteObject.
    bool stock = false;
    // How many device contexts hold this object selected.
    int selectedCount = 0;

private:
    ObjectKind kind_;
};

} // namespace platform::gdi
