#include "app/controls/common/ModGDLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ModGDLabel::PixelTriple;

namespace {

// Entry i of a ramp channel as the rule states it, worked out alone: the
// single-precision step, then halves to even.
uint8_t rampByTheRule(uint8_t start, uint8_t end, int32_t steps, int32_t i)
{
    const float increment = ModGDLabel::SafeDivide(static_cast<double>(end) - start, steps);
    return static_cast<uint8_t>(std::nearbyint(static_cast<double>(increment) * i + start));
}

} // namespace

// Every pair of channel values (blue, green and red each take a third of
// them) for short ramps, one pair in thirteen for long ones, over the label
// sizes of the sheets and the benchmark and their neighbours.
TEST(ModGDLabelRamp, EveryEntryFollowsTheRule)
{
    const int32_t stepsList[] = { 0, 1, 2, 3, 7, 23, 24, 25, 40, 299, 300, 599, 600, 1000 };
    std::vector<PixelTriple> ramp;
    for (const int32_t steps : stepsList)
        for (int pair = 0; pair<65536; pair += steps> 100 ? 39 : 3) {
            const auto channel = [](int p) { return std::pair<uint8_t, uint8_t>(p % 65536 >> 8, p % 256); };
            const auto [b0, b1] = channel(pair);
            const auto [g0, g1] = channel(pair + 1);
            const auto [r0, r1] = channel(pair + 2);
            ModGDLabel::InterpolateColours(ramp, steps, { b0, g0, r0 }, { b1, g1, r1 });
            ASSERT_EQ(ramp.size(), static_cast<size_t>(steps) + 1);
            int32_t wrong = -1;
            for (int32_t i = 0; i <= steps && wrong < 0; ++i) {
                const PixelTriple& p = ramp[static_cast<size_t>(i)];
                if (p.Blue != rampByTheRule(b0, b1, steps, i) || p.Green != rampByTheRule(g0, g1, steps, i)
                    || p.Red != rampByTheRule(r0, r1, steps, i))
                    wrong = i;
            }
            ASSERT_EQ(wrong, -1) << steps << " steps, pair " << pair;
        }
}
