#pragma once

#include "platform/core/VbError.h"

#include <functional>

namespace capsilo::test {

// The number of the run-time error that the body raises; 0 when it raises none.
inline int raised(const std::function<void()>& body)
{
    try {
        body();
    } catch (const platform::core::VbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace capsilo::test
