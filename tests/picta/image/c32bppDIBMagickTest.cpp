// The store's mirror, nearest scaling and quarter turn against ImageMagick
// working on the same opaque picture.
#include "picta/image/c32bppDIB.h"
#include "tests/picta/image/PictureFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace picta;
using namespace picta_test;
using capsilo::test::runCommand;
using capsilo::test::TempDir;

// A smooth opaque picture with a few sharp features.
uint32_t scene(int32_t x, int32_t y)
{
    if ((x - 20) * (x - 20) + (y - 14) * (y - 14) < 64)
        return bgra(30, 30, 220, 255);
    if (x > 44 && x < 52)
        return bgra(240, 240, 240, 255);
    return bgra(uint32_t(x * 4) & 255, uint32_t(y * 6) & 255, uint32_t((x + y) * 2) & 255, 255);
}

// ImageMagick's result of the operation on the picture into out.
void magick(const c32bppDIB& picture, const std::string& operation, c32bppDIB& out)
{
    const TempDir dir;
    ByteArray bmp;
    EXPECT_TRUE(picture.SaveToStream(bmp));
    capsilo::test::writeFile(dir / "in.bmp", std::string(bmp.begin(), bmp.end()));
    int exitCode = -1;
    const std::string size = runCommand("convert " + (dir / "in.bmp").string() + " " + operation
            + " -depth 8 -write rgba:" + (dir / "out.rgba").string() + " -format '%w %h' info:",
        &exitCode);
    ASSERT_EQ(exitCode, 0) << operation;
    int32_t w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &w, &h), 2) << size;
    const std::string rgba = capsilo::test::readFile(dir / "out.rgba");
    ASSERT_EQ(rgba.size(), size_t(w) * size_t(h) * 4) << operation;
    fill(out, w, h, [&](int32_t x, int32_t y) {
        const auto* p
            = reinterpret_cast<const uint8_t*>(rgba.data()) + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return bgra(p[2], p[1], p[0], 255);
    });
}

// Peak signal to noise ratio of the colour bytes, in dB; infinite when equal.
double psnr(const c32bppDIB& a, const c32bppDIB& b)
{
    double squares = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const double d
                    = double(wordAt(a, x, y) >> shift & 255) - double(wordAt(b, x, y) >> shift & 255);
                squares += d * d;
            }
    const double mean = squares / (double(a.Width()) * a.Height() * 3);
    return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

class MagickComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        fill(picture, 64, 40, scene);
        ownLoops(picture);
        picture.HighQualityInterpolation(false);
        ASSERT_FALSE(picture.Alpha());
    }
    c32bppDIB picture;
};

TEST_F(MagickComparison, MirrorBothWaysIsAHalfTurn)
{
    c32bppDIB expected;
    magick(picture, "-rotate 180", expected);
    ASSERT_TRUE(picture.MirrorImage(true, true));
    ASSERT_EQ(expected.Width(), 64);
    EXPECT_EQ(psnr(picture, expected), INFINITY);
}

TEST_F(MagickComparison, NearestTwiceIsSample)
{
    c32bppDIB expected;
    magick(picture, "-sample 200%", expected);
    c32bppDIB host;
    ASSERT_TRUE(host.InitializeDIB(128, 80));
    ASSERT_TRUE(picture.Render(0, 0, 0, 128, 80, 0, 0, 0, 0, 100, true, false, &host));
    ASSERT_EQ(expected.Width(), 128);
    EXPECT_EQ(psnr(host, expected), INFINITY);
}

// The own rotation samples inverse-mapped positions that land on whole
// pixels up to the rounding of the sines, so some rows take their
// neighbour's pixels: near ImageMagick's quarter turn, far from the other.
TEST_F(MagickComparison, OwnQuarterTurnIsNearRotate)
{
    c32bppDIB expected, otherWay;
    magick(picture, "-rotate 90", expected);
    magick(picture, "-rotate 270", otherWay);
    ASSERT_EQ(expected.Width(), 40);
    ASSERT_EQ(expected.Height(), 64);
    for (const bool bilinear : { false, true }) {
        picture.HighQualityInterpolation(bilinear);
        c32bppDIB host;
        ASSERT_TRUE(host.InitializeDIB(40, 64));
        // The 64 x 40 destination centred on the host's centre (20, 32).
        ASSERT_TRUE(picture.Render(0, -12, 12, 64, 40, 0, 0, 0, 0, 100, true, false, &host, -1, 0, 90));
        const double measured = psnr(host, expected);
        EXPECT_GT(measured, 25) << (bilinear ? "bilinear" : "nearest");
        EXPECT_LT(psnr(host, otherWay), 15) << (bilinear ? "bilinear" : "nearest");
        RecordProperty(bilinear ? "psnr_bilinear" : "psnr_nearest", std::to_string(measured));
    }
}

} // namespace
