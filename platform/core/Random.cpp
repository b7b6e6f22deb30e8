/*
 * Draws from one function-local generator, which is built on the first call of either function;
 * reseeding restarts that same generator for all its users.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <random>

namespace platform::core {

namespace {

std::mt19937_64& engine()
{
    static std::mt19937_64 e = [] {
        std::random_device device;
        const uint64_t now
            = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // One draw fills the upper 32 bits and another the lower, with the clock mixed in.
        return std::mt19937_64((static_cast<uint64_t>(device()) << 32) ^ device() ^ now);
    }();
    return e;
}

} // namespace

double Rnd()
{
    // 53 random bits: every value is exact and below 1.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

void Randomize()
{
    engine().seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

} // namespace platform::core
