/*
 * Pins the edition name to one exact text.
 */
#include "app/foundation/Edition.h"

#include <gtest/gtest.h>

TEST(Edition, IsMorvida) { EXPECT_EQ(EditionName, "Morvida"); }
