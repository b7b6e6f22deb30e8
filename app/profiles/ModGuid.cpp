#include "app/profiles/ModGuid.h"

#include "platform/core/Guid.h"

#include <bit>
#include <chrono>
#include <random>

namespace ModGuid {

namespace {

constexpr int32_t kHighestUniIndex = 65535;
// Random draws before the search for a free identity goes on value by value.
constexpr int kRandomTries = 64;

// The program's pseudo-random generator (splitmix64). A seed is mixed into the
// running state, never restarts it, so two seeds within one clock tick still
// give independent draws.
class RandomSource {
public:
    RandomSource()
        : state_((static_cast<uint64_t>(std::random_device {}()) << 32) ^ std::random_device {}())
    {
    }

    void Randomize(float seed) { state_ ^= std::bit_cast<uint32_t>(seed) * 0x9E3779B97F4A7C15ull; }

    // Uniform in [0, 1).
    double Rnd()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }

private:
    uint64_t state_;
};

RandomSource& randomSource()
{
    static RandomSource source;
    return source;
}

float secondsSinceMidnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto midnight = floor<days>(now);
    return duration<float>(now - midnight).count();
}

int32_t drawUniIndex()
{
    RandomSource& random = randomSource();
    random.Randomize(-secondsSinceMidnight());
    return static_cast<int32_t>(random.Rnd() * kHighestUniIndex + 1);
}

} // namespace

std::string NewGuid()
{
    return platform::core::Guid::create().toString();
}

int32_t NewUniIndex(const std::function<bool(int32_t)>& inUse)
{
    int32_t id = drawUniIndex();
    if (!inUse)
        return id;
    for (int i = 1; i < kRandomTries && inUse(id); ++i)
        id = drawUniIndex();
    // Nearly every identity taken: look for a free one from the last draw on.
    for (int32_t step = 0; step < kHighestUniIndex && inUse(id); ++step)
        id = id % kHighestUniIndex + 1;
    return id;
}

} // namespace ModGuid
