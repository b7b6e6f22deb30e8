#pragma once

// Rectangles as text, "(left,top,right,bottom)" each, for comparing lists of
// them in one expectation that shows them all when it fails.
#include "platform/gdi/GdiTypes.h"

#include <string>
#include <vector>

namespace capsilo::test {

inline std::string rectsText(const std::vector<platform::gdi::RECT>& rects)
{
    std::string s;
    for (const platform::gdi::RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom) + ")";
    return s;
}

} // namespace capsilo::test
