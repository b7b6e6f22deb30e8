/*
 * Checks how stored frame delays turn into timer intervals and play time, and how GDI+ property
 * items, the form in which such delays are stored, are decoded. The animation gets a recording
 * clock in place of a real timer, so a test plays the part of the timer by calling advance itself
 * and then reads the intervals that were set. Pictures are made by ImageMagick and loaded through
 * GDI+, which needs the fixture's session to be running. The property tests need neither and build
 * their items in memory.
 */
#include "peekbox/PeekboxAnimation.h"
#include "peekbox/ModPropertyValue.h"
#include "platform/core/VbError.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

// The frame timer as the animation sets it.
struct RecordingClock : PeekboxAnimation::FrameClock {
    // Every interval is kept in order, so a test sees when the animation changed its pace and not
    // just the last value.
    std::vector<int32_t> intervals;
    bool on = false;
    void setInterval(int32_t milliseconds) override { intervals.push_back(milliseconds); }
    void setEnabled(bool enabled) override { on = enabled; }
    bool enabled() const override { return on; }
};

class Animation : public ::testing::Test {
protected:
    // No picture can be loaded without a working GDI+ session, so a failed start ends the test
    // before its body runs.
    void SetUp() override { ASSERT_EQ(session.status(), gdiplus::Ok); }

    gdiplus::ImagePtr picture(const std::string& name, const std::string& convertArguments)
    {
        const std::string path = (dir / name).string();
        int code = -1;
        capsilo::test::runCommand("convert " + convertArguments + " " + path + " 2>&1", &code);
        // Fatal assertions cannot be used in a function that returns a value, so a failure is only
        // recorded here and the caller may get an empty pointer.
        EXPECT_EQ(code, 0) << convertArguments;
        gdiplus::GpImage* image = nullptr;
        EXPECT_EQ(gdiplus::GdipLoadImageFromFile(path, &image), gdiplus::Ok);
        return gdiplus::ImagePtr(image);
    }
    uint32_t frames(gdiplus::GpImage* image)
    {
        // The count stays 0 when the call fails, so the frame assertions of the tests catch that
        // as well.
        uint32_t count = 0;
        gdiplus::GdipImageGetFrameCount(image, &gdiplus::FrameDimensionTime, &count);
        return count;
    }

    gdiplus::GdiplusSession session;
    capsilo::test::TempDir dir;
    RecordingClock clock;
    // The animation keeps using the clock it is given, so it is declared after it and is destroyed
    // first.
    PeekboxAnimation animation { clock };
};

TEST_F(Animation, StoredDelaysBecomeIntervalsWithinLimits)
{
    struct Case {
        int32_t raw, milliseconds;
    };
    // Stored delays count hundredths of a second: 10 becomes 100 ms. Results are held between 50
    // and 60000, so 4 (40 ms) is raised to 50 and 6001 (60010 ms) cut to 60000; a negative value
    // ends at the lower limit too.
    for (const Case c : { Case { 0, 50 }, { 4, 50 }, { 5, 50 }, { 10, 100 }, { 6000, 60000 }, { 6001, 60000 },
             { 65535, 60000 }, { -3, 50 } })
        EXPECT_EQ(PeekboxAnimation::FrameInterval(c.raw), c.milliseconds) << c.raw;
}

TEST_F(Animation, PlayTimeTextRoundsMinutesToEvenAndSecondsAwayFromZero)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // 90.5 separates the two roundings: its seconds show as 31, where rounding to even would give
    // 30. 59.7 and 119.5 carry into the next minute and do not show 60 seconds, and minutes may
    // grow past two digits.
    for (const Case c : { Case { 0.3f, "~ 00' 00''" }, { 75, "~ 01' 15''" }, { 59.7f, "~ 01' 00''" },
             { 119.5f, "~ 02' 00''" }, { 90.5f, "~ 01' 31''" }, { 6000, "~ 100' 00''" } })
        EXPECT_EQ(PeekboxAnimation::PlayTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(Animation, TwoFramesTickAtTheirOwnDelays)
{
    const auto gif = picture("ab.gif", "-size 8x6 -delay 10 xc:red -delay 20 xc:blue +dither -colors 4");
    ASSERT_EQ(frames(gif.get()), 2u);
    ASSERT_TRUE(animation.start(gif.get(), 2));
    // 100 and 200 ms make 0.3 seconds, which rounds to zero in the text.
    EXPECT_EQ(animation.timeString(), "~ 00' 00''");
    EXPECT_TRUE(animation.playing());
    EXPECT_EQ(clock.intervals, std::vector<int32_t> { 1 }) << "the first tick comes at once";

    std::vector<int32_t> drawn;
    for (int tick = 0; tick < 5; ++tick) {
        // The current frame is read before advance, because advance sets that frame's delay and
        // then moves on, going back to 0 after the last.
        drawn.push_back(animation.currentFrame());
        animation.advance();
    }
    EXPECT_EQ(drawn, (std::vector<int32_t> { 0, 1, 0, 1, 0 }));
    EXPECT_EQ(clock.intervals, (std::vector<int32_t> { 1, 100, 200, 100, 200, 100 }))
        << "each frame stays for its own delay";

    animation.pause();
    EXPECT_FALSE(animation.playing());
    animation.resume();
    EXPECT_TRUE(animation.playing());
    EXPECT_EQ(animation.currentFrame(), 1) << "goes on with the frame after the last one shown";

    animation.stop();
    EXPECT_FALSE(clock.on);
    EXPECT_EQ(animation.frameCount(), 0);
    EXPECT_EQ(animation.timeString(), "");
    animation.resume();
    EXPECT_FALSE(clock.on) << "nothing to resume once the picture is gone";
}

TEST_F(Animation, PlayTimeIsTheSumOfTheIntervals)
{
    // One frame and 149 duplicates of 500 ms each are 75 seconds.
    const auto gif = picture("long.gif", "-size 2x2 -delay 50 xc:red -duplicate 149 +dither -colors 2");
    ASSERT_EQ(frames(gif.get()), 150u);
    ASSERT_TRUE(animation.start(gif.get(), 150));
    EXPECT_EQ(animation.timeString(), "~ 01' 15''");
}

TEST_F(Animation, FramesWithoutDelaysDoNotPlay)
{
    const auto png = picture("still.png", "-size 4x4 xc:red");
    EXPECT_FALSE(animation.start(png.get(), 2)) << "no frame-delay property";
    // The frame count is kept even though start refuses to play, and resume must still not switch
    // the timer on.
    EXPECT_EQ(animation.frameCount(), 2);
    EXPECT_EQ(animation.timeString(), "");
    animation.resume();
    EXPECT_FALSE(animation.playing()) << "no timer without delays";
    EXPECT_TRUE(clock.intervals.empty());

    const auto gif = picture("ab.gif", "-size 8x6 -delay 10 xc:red -delay 20 xc:blue +dither -colors 4");
    // Three frames are claimed but two delays stored. The third tick finds none, takes 0, and the
    // lower limit makes that 50 ms.
    ASSERT_TRUE(animation.start(gif.get(), 3)) << "more frames than stored delays";
    for (int tick = 0; tick < 3; ++tick)
        animation.advance();
    EXPECT_EQ(clock.intervals, (std::vector<int32_t> { 1, 100, 200, 50 })) << "a missing delay counts as 0";

    EXPECT_FALSE(animation.start(png.get(), 1)) << "a still picture";
    EXPECT_EQ(animation.frameCount(), 1);
    animation.pause();
    animation.resume();
    EXPECT_FALSE(animation.playing());
}

// An item followed by its value, as GDI+ hands it out.
struct Item {
    gdiplus::PropertyItem head;
    uint8_t value[16];
    explicit Item(uint16_t type, std::vector<uint8_t> bytes)
    {
        // The head gives its value as an offset from its own start, 16, and not as an address. A
        // copied Item therefore stays valid, but a head copied alone would lose its bytes. At most
        // 16 bytes fit.
        head.id = 0x5100;
        head.type = type;
        head.length = uint32_t(bytes.size());
        head.value = bytes.empty() ? 0 : uint32_t(sizeof head);
        // Bytes after the value are 0xEE, so a read beyond the stated length shows up in the
        // result.
        std::memset(value, 0xEE, sizeof value);
        if (!bytes.empty())
            std::memcpy(value, bytes.data(), bytes.size());
    }
};
// The offset written into the head is its own size, which is right only if no padding separates
// the two members.
static_assert(offsetof(Item, value) == 16);

TEST(PropertyValue, ItemsByTheirType)
{
    using ModPropertyValue::GetPropertyValue;
    using ModPropertyValue::Rational;
    // The same eight bytes read as 16-bit numbers give 1, 0, -2, -1 and as 32-bit numbers 1, -2;
    // as a fraction they are one pair.
    const std::vector<uint8_t> eight { 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF };
    EXPECT_EQ(std::get<core::ByteArray>(GetPropertyValue(Item(1, { 7, 8, 9 }).head)),
        (core::ByteArray { 7, 8, 9 }));
    EXPECT_EQ(std::get<core::ByteArray>(GetPropertyValue(Item(7, { 5 }).head)), core::ByteArray { 5 });
    // The byte 0xE4 is one ANSI letter and becomes two bytes in UTF-8; the x behind the zero must
    // not appear.
    EXPECT_EQ(std::get<std::string>(GetPropertyValue(Item(2, { 'A', 0xE4, 0, 'x' }).head)), "A\xC3\xA4")
        << "ANSI text up to its end";
    EXPECT_EQ(std::get<std::string>(GetPropertyValue(Item(2, { 'A', 'B' }).head)), "AB")
        << "no further than the item's length";
    EXPECT_EQ(std::get<std::vector<int16_t>>(GetPropertyValue(Item(3, eight).head)),
        (std::vector<int16_t> { 1, 0, -2, -1 }));
    EXPECT_EQ(std::get<std::vector<int32_t>>(GetPropertyValue(Item(4, eight).head)),
        (std::vector<int32_t> { 1, -2 }));
    EXPECT_EQ(std::get<std::vector<int32_t>>(GetPropertyValue(Item(9, eight).head)),
        (std::vector<int32_t> { 1, -2 }));
    EXPECT_EQ(std::get<std::vector<Rational>>(GetPropertyValue(Item(5, eight).head)),
        (std::vector<Rational> { { 1, -2 } }));
    EXPECT_EQ(std::get<std::vector<Rational>>(GetPropertyValue(Item(10, eight).head)),
        (std::vector<Rational> { { 1, -2 } }));
    EXPECT_EQ(std::get<std::vector<int16_t>>(GetPropertyValue(Item(3, { 1, 0, 2, 0, 3, 0, 4 }).head)),
        (std::vector<int16_t> { 1, 2, 3, 4 }))
        << "3.5 elements taken as a Long are 4; the last gets the one byte there is";
    EXPECT_EQ(std::get<std::vector<int16_t>>(GetPropertyValue(Item(3, { 1, 0, 2, 0, 3 }).head)),
        (std::vector<int16_t> { 1, 2 }))
        << "2.5 are 2";

    EXPECT_TRUE(std::get<std::vector<int32_t>>(GetPropertyValue(Item(4, { 9 }).head)).empty())
        << "a quarter of an element taken as a Long is none";

    // An item without a value raises error 5 and a type that is not supported 461. The failure
    // line is reached only if nothing was thrown.
    for (const auto& [item, number] : { std::pair { Item(4, {}), 5 }, std::pair { Item(8, { 1, 2 }), 461 } })
        try {
            GetPropertyValue(item.head);
            ADD_FAILURE() << "no error " << number;
        } catch (const core::VbError& e) {
            EXPECT_EQ(e.number(), number);
            EXPECT_EQ(e.source(), "GetPropertyValue");
        }
}

} // namespace
