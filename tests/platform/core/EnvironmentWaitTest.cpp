/*
 * Sets an environment variable to good and bad values and checks whether the wait comes from it or
 * stays at the default of 2500.
 */
#include "platform/core/EnvironmentWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(EnvironmentWait, OnlyAWholeNumberOfMillisecondsInRangeReplacesTheDelay)
{
    struct Case {
        const char* value;
        int32_t wait;
    };
    // The accepted range is 1 to 60000 with both ends included. Anything but digits spoils the
    // value, even a leading blank or a unit.
    const Case cases[] = {
        { nullptr, 2500 },
        { "", 2500 },
        { "20", 20 },
        { "1", 1 },
        { "60000", 60000 },
        { "0", 2500 },
        { "-5", 2500 },
        { "60001", 2500 },
        { "20ms", 2500 },
        { " 20", 2500 },
        { "99999999999", 2500 },
    };
    for (const Case& c : cases) {
        // A null value stands for a variable that is not set at all.
        if (c.value)
            setenv("CAPSILO_TEST_WAIT_MS", c.value, 1);
        else
            unsetenv("CAPSILO_TEST_WAIT_MS");
        EXPECT_EQ(platform::core::waitFromEnvironment("CAPSILO_TEST_WAIT_MS", 2500), c.wait)
            << (c.value ? c.value : "unset");
    }
    unsetenv("CAPSILO_TEST_WAIT_MS");
}

} // namespace
