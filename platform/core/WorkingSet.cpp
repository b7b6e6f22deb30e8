/*
 * Asks glibc to release free heap pages, keeping no top padding.
 */
#include "platform/core/WorkingSet.h"

#include <malloc.h>

namespace platform::core {

void TrimWorkingSet()
{
    malloc_trim(0);
}

} // namespace platform::core
