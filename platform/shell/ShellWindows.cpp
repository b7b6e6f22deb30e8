/*
 * Hands out the list made by a replaceable process-wide callback, or an empty list while none is
 * set; a swap returns the previous callback.
 */
#include "platform/shell/ShellWindows.h"

#include <utility>

namespace platform::shell {

namespace {

ShellWindowLister& lister()
{
    static ShellWindowLister current;
    return current;
}

} // namespace

ShellWindowList ShellWindows()
{
    return lister() ? lister()() : ShellWindowList {};
}

ShellWindowLister setShellWindowLister(ShellWindowLister next)
{
    return std::exchange(lister(), std::move(next));
}

} // namespace platform::shell
