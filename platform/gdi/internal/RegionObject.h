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

// CombineRgn and GetRgnBox results.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

inline int complexityOf(const Region& r)
{
    return r.empty() ? NULLREGION : r.isSingleRect() ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace platform::gdi
