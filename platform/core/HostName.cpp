#include "platform/core/HostName.h"

#include <climits>
#include <unistd.h>

namespace platform::core {

std::string hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // A name cut at the buffer's end may come without its terminator.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace platform::core
