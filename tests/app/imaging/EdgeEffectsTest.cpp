#include "app/imaging/ModEdgeEffects.h"

#include "app/imaging/KeyColor.h"
#include "platform/core/VbError.h"
#include "platform/ui/DoEvents.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

using namespace ModEdgeEffects;
using platform::forms::PictureBoxSurface;

namespace {

// A capture buffer as the capture run leaves it: no border, twips, a white
// picture of w x h pixels, its size following the picture.
std::unique_ptr<PictureBoxSurface> capture(int w, int h, uint32_t word = 0xFFFFFFFF)
{
    auto b = std::make_unique<PictureBoxSurface>(15, 15);
    b->BorderStyle(0);
    b->AutoRedraw(true);
    b->AutoSize(true);
    b->BackColor(KeyColor);
    b->Picture(std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(w, h, [word](int, int) { return word; }), 0, true));
    return b;
}

bool cut(const PictureBoxSurface& b, int x, int y)
{
    b.Picture(); // the effect's result is the box's picture
    return b.Point(x * 15, y * 15) == KeyColor;
}

// How deep the cut reaches into the picture at a column of the bottom side.
int bottomDepth(const PictureBoxSurface& b, int x, int h)
{
    int d = 0;
    while (d < h && cut(b, x, h - 1 - d))
        ++d;
    return d;
}

// The picture's pixels, to compare two results.
std::vector<uint32_t> pixelsOf(const PictureBoxSurface& b)
{
    return capsilo::test::readBitmap(
        b.Picture()->Handle(), b.Picture()->pixelWidth(), b.Picture()->pixelHeight());
}

template <class F> int errorNumber(F&& f)
{
    try {
        f();
    } catch (const platform::core::VbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(EdgeEffects, ZigzagTeethOnTheBottomOfA95PixelPicture)
{
    auto b = capture(95, 40);
    EdgeZigzag(*b, SideBottom, 5); // D = 20
    ASSERT_NE(b->Picture(), nullptr);
    for (int x : { 10, 30, 50, 70, 90 })
        EXPECT_GE(bottomDepth(*b, x, 40), 17) << x; // a tooth's tip is a pixel or two thin
    for (int x : { 20, 40, 60, 80 })
        EXPECT_LE(bottomDepth(*b, x, 40), 1) << x;
    // The last slope runs from (90, H - 20) down to the corner (95, H).
    EXPECT_LT(bottomDepth(*b, 94, 40), 6);
    EXPECT_FALSE(cut(*b, 50, 15));
}

TEST(EdgeEffects, ZigzagOnEverySideCutsOnlyNearIt)
{
    struct Row {
        int16_t side;
        int inX, inY, outX, outY; // a tooth tip's inside, and a point beyond it
    } rows[] = {
        { SideTop, 10, 2, 10, 12 },
        { SideBottom, 10, 37, 10, 27 },
        { SideLeft, 2, 10, 12, 10 },
        { SideRight, 57, 10, 47, 10 },
    };
    for (const Row& r : rows) {
        auto b = capture(60, 40);
        EdgeZigzag(*b, r.side, 2); // D = 8
        EXPECT_TRUE(cut(*b, r.inX, r.inY)) << r.side;
        EXPECT_FALSE(cut(*b, r.outX, r.outY)) << r.side;
    }
    auto none = capture(60, 40);
    EdgeZigzag(*none, 7, 2);
    EXPECT_FALSE(cut(*none, 0, 39));
}

TEST(EdgeEffects, ZigzagOfIntensityZeroCutsNothing)
{
    auto b = capture(50, 20);
    const auto before = pixelsOf(*b);
    EdgeZigzag(*b, SideBottom, 0);
    EXPECT_EQ(pixelsOf(*b), before);
}

TEST(EdgeEffects, TornDepthsStayWithinIntensityAndFourTimesIt)
{
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = RandomBetween(3, 12);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 12);
    }
    auto b = capture(200, 60);
    EdgeTorn(*b, SideBottom, 4); // depths 4 .. 16
    for (int x = 11; x < 200 - 11; ++x) {
        const int d = bottomDepth(*b, x, 60);
        EXPECT_GE(d, 3) << x;
        EXPECT_LE(d, 17) << x;
    }
}

TEST(EdgeEffects, TornEdgesInQuickSuccessionDiffer)
{
    // Two captures cut at once must not share one edge.
    auto a = capture(300, 30), b = capture(300, 30);
    EdgeTorn(*a, SideBottom, 3);
    EdgeTorn(*b, SideBottom, 3);
    EXPECT_NE(pixelsOf(*a), pixelsOf(*b));
}

TEST(EdgeEffects, TornTopLetsPendingEventsRunBeforeEachPoint)
{
    int events = 0;
    auto previous = platform::ui::setDoEventsHandler([&] { ++events; });
    auto b = capture(100, 30);
    EdgeTorn(*b, SideTop, 2);
    EXPECT_GE(events, 10); // a point at most 10 pixels on
    const int afterTop = events;
    EdgeTorn(*b, SideBottom, 2);
    EXPECT_EQ(events, afterTop);
    platform::ui::setDoEventsHandler(previous);
}

TEST(EdgeEffects, FringesOnTheBottom)
{
    auto b = capture(40, 50);
    EdgeFringes(*b, SideBottom, 5); // depths 5 .. 20 from column 3 on
    EXPECT_NEAR(bottomDepth(*b, 0, 50), 5, 1);
    EXPECT_LE(bottomDepth(*b, 1, 50), 2); // on its way to depth 0 at column 2
    for (int x = 3; x < 40; ++x) {
        EXPECT_GE(bottomDepth(*b, x, 50), 4) << x;
        EXPECT_LE(bottomDepth(*b, x, 50), 21) << x;
    }
    auto r = capture(40, 50);
    EdgeFringes(*r, SideRight, 5);
    EXPECT_TRUE(cut(*r, 39, 25));
    EXPECT_FALSE(cut(*r, 10, 25));
}

TEST(EdgeEffects, EmptyBoxAndOverflow)
{
    PictureBoxSurface empty(1, 1);
    empty.BorderStyle(0);
    EXPECT_NO_THROW(EdgeZigzag(empty, SideBottom, 3));
    EXPECT_NO_THROW(EdgeTorn(empty, SideTop, 3));
    EXPECT_NO_THROW(EdgeFringes(empty, SideLeft, 3));

    auto b = capture(30, 30);
    const auto before = pixelsOf(*b);
    EXPECT_EQ(errorNumber([&] { EdgeZigzag(*b, SideBottom, 8192); }), platform::core::vbErrOverflow);
    EXPECT_EQ(errorNumber([&] { EdgeTorn(*b, SideBottom, 8192); }), platform::core::vbErrOverflow);
    EXPECT_EQ(errorNumber([&] { EdgeFringes(*b, SideBottom, 8192); }), platform::core::vbErrOverflow);
    EXPECT_EQ(errorNumber([&] { EdgeZigzag(*b, SideBottom, 8191); }), 0);
    EXPECT_NE(pixelsOf(*b), before);
    auto c = capture(30, 30);
    EXPECT_EQ(errorNumber([&] { EdgeTorn(*c, SideBottom, -8193); }), platform::core::vbErrOverflow);
    EXPECT_EQ(pixelsOf(*c), before);
}
