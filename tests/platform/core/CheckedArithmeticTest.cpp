/*
 * Runs the checked conversions at the edges of their target types and one step beyond. A table
 * holds each call with its expected result, and one loop runs them all, treating a raised error as
 * an outcome like any other. Values outside the range must raise the overflow error and must not
 * wrap or be cut.
 */
#include "platform/core/CheckedArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace platform::core;

TEST(CheckedArithmetic, EachTypeHoldsItsRangeAndNothingBeyond)
{
    struct Case {
        const char* shows;
        std::function<int64_t()> run;
        int64_t expected; // 0 with overflow set: the error is raised
        bool overflow;
    };
    // For doubles the fraction counts: 2147483647.5 overflows although cutting it would give
    // Long's top. Not a number lies in no range and overflows too.
    const Case cases[] = {
        { "Integer's top", [] { return checkedInteger(32767); }, 32767, false },
        { "Integer's bottom", [] { return checkedInteger(-32768); }, -32768, false },
        { "one above Integer", [] { return checkedInteger(32768); }, 0, true },
        { "one below Integer", [] { return checkedInteger(-32769); }, 0, true },
        { "Long's top", [] { return checkedLong(2147483647); }, 2147483647, false },
        { "Long's bottom", [] { return checkedLong(-2147483648LL); }, -2147483648LL, false },
        { "one above Long", [] { return checkedLong(2147483648LL); }, 0, true },
        { "one below Long", [] { return checkedLong(-2147483649LL); }, 0, true },
        { "Byte's top", [] { return checkedWhole<uint8_t>(255); }, 255, false },
        { "Byte has no negatives", [] { return checkedWhole<uint8_t>(-1); }, 0, true },
        { "a double at Long's top", [] { return checkedWhole<int32_t>(2147483647.0); }, 2147483647, false },
        { "a double just above Long", [] { return checkedWhole<int32_t>(2147483647.5); }, 0, true },
        { "not a number", [] { return checkedWhole<int32_t>(std::nan("")); }, 0, true },
    };
    for (const Case& c : cases) {
        // A case that returns must not be marked as overflow, and a case that raises must be. Both
        // ways out are checked, so a missing error fails as well as an unexpected one.
        try {
            EXPECT_EQ(c.run(), c.expected) << c.shows;
            EXPECT_FALSE(c.overflow) << c.shows << ": no error raised";
        } catch (const VbError& e) {
            EXPECT_TRUE(c.overflow) << c.shows << ": raised " << e.number();
            EXPECT_EQ(e.number(), vbErrOverflow) << c.shows;
        }
    }
}
