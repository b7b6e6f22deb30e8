/*
 * Wraps a Region as a GdiObject and grades its shape.
 */
#pragma once

#include "platform/gdi/Region.h"
#include "platform/gdi/internal/GdiObject.h"

namespace platform::gdi {

class RegionObject : public GdiObject {
public:
    explicit RegionObject(Region r = {})
        : GdiObject(ObjectKind::Region)
        , region(std::move(r))
    {
    }

    Region region;
};

inline int complexityOf(const Region& r)
{
    // Emptiness is tested first, so only non-empty regions count as simple or complex.
    return r.empty() ? NULLREGION : r.isSingleRect() ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace platform::gdi
