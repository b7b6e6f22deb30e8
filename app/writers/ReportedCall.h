#pragma once

#include "app/foundation/ModErrorChain.h"
#include "platform/core/VbError.h"

#include <new>

// Runs a procedure of the error chain: a failure leaves it with the
// procedure's block and the statement number reached.
template <class Body> auto reported(const char* procedure, const long& location, Body&& body)
{
    try {
        return body();
    } catch (const platform::core::VbError& e) {
        ModErrorChain::ErrorChain(e, procedure, location);
    } catch (const std::bad_alloc&) {
        ModErrorChain::ErrorChain(
            platform::core::VbError(platform::core::vbErrOutOfMemory), procedure, location);
    }
}
