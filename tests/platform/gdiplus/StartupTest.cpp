/*
 * Checks that the library answers calls while at least one start is live, counted through tokens
 * and through the session object that owns one. A two-byte load serves as the probe: its status
 * tells a stopped library from a running one that rejects the data. The tests share the library's
 * state and have no fixture, so a start left open in one would show in the next.
 */
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <gtest/gtest.h>

using namespace platform::gdiplus;

namespace {

// Two bytes are no complete bitmap, so the load fails either way; the status tells whether the
// library was stopped or read the data.
GpStatus loadSomething()
{
    GpImage* image = nullptr;
    const uint8_t bytes[] = { 'B', 'M' };
    const GpStatus status = GdipLoadImageFromStream(bytes, &image);
    if (image)
        GdipDisposeImage(image);
    return status;
}

TEST(GdiplusStartup, TheLibraryRunsWhileAnyStartIsLive)
{
    EXPECT_EQ(loadSomething(), GdiplusNotInitialized);
    const GdiplusStartupInput input;
    GdiplusToken first = 0, second = 0;
    ASSERT_EQ(GdiplusStartup(&first, &input), Ok);
    ASSERT_EQ(GdiplusStartup(&second, &input), Ok);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(loadSomething(), GenericError);

    EXPECT_EQ(GdiplusShutdown(first), Ok);
    EXPECT_EQ(GdiplusShutdown(first), InvalidParameter) << "a token ends once";
    EXPECT_EQ(loadSomething(), GenericError) << "the second start still holds";
    EXPECT_EQ(GdiplusShutdown(second), Ok);
    EXPECT_EQ(loadSomething(), GdiplusNotInitialized);
}

TEST(GdiplusStartup, RefusesOtherVersions)
{
    GdiplusStartupInput input;
    input.GdiplusVersion = 2;
    // Starts at a value other than 0, so that the check below sees the failed start clear it.
    GdiplusToken token = 7;
    EXPECT_EQ(GdiplusStartup(&token, &input), UnsupportedGdiplusVersion);
    EXPECT_EQ(token, 0u);
    EXPECT_EQ(GdiplusStartup(&token, nullptr), InvalidParameter);
    EXPECT_EQ(GdiplusShutdown(0), InvalidParameter);
}

TEST(GdiplusStartup, ASessionHoldsItsStartUntilItEnds)
{
    {
        GdiplusSession outer;
        ASSERT_EQ(outer.status(), Ok);
        {
            GdiplusSession moved = std::move(outer);
            // Stopping the emptied session must leave alone the start that moved now holds, as the
            // probe after it confirms.
            EXPECT_EQ(outer.stop(), Ok) << "a moved-from session holds no start";
            EXPECT_EQ(loadSomething(), GenericError);
        }
        EXPECT_EQ(loadSomething(), GdiplusNotInitialized) << "the start ended with the session that held it";
    }
    GdiplusSession session;
    EXPECT_EQ(session.stop(), Ok);
    EXPECT_EQ(loadSomething(), GdiplusNotInitialized);
    EXPECT_EQ(session.stop(), Ok) << "nothing left to end";
    EXPECT_EQ(GdiplusSession(2).status(), UnsupportedGdiplusVersion);
}

} // namespace
