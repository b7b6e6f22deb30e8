#pragma once

#include "tests/support/TempDir.h"

#include <sched.h>
#include <string>

namespace capsilo::test {

// Moves the test process into a network namespace of its own, brings its
// loopback up and runs the further shell commands there; false when the
// system allows no namespace or a command fails.
inline bool enterOwnNetwork(const std::string& setup = {})
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    int status = -1;
    runCommand("ip link set lo up" + (setup.empty() ? std::string() : " && " + setup), &status);
    return status == 0;
}

// The echo tests' routes: 10.7.0.0/16 leads to the loopback, where nothing
// answers an echo.
inline constexpr const char* SilentEchoRoute
    = "ip addr add 10.9.9.1/32 dev lo && ip route add 10.7.0.0/16 dev lo";

} // namespace capsilo::test
