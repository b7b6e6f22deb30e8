/*
 * Shared ground for the image tests: a library session for each test, shell commands that make
 * input files, and two ways to get pixels that can be compared. pixelsOf asks the library,
 * magickPixels asks ImageMagick, and both give one 0xAARRGGBB value per pixel, row by row.
 * samePixels then holds one list against the other.
 */
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <cstring>
#include <iomanip>
#include <sstream>

using namespace platform::gdiplus;

namespace capsilo::test {

void sh(const std::string& commandLine)
{
    int code = -1;
    runCommand(commandLine + " 2>&1", &code);
    // A fatal assertion leaves only this function, so the calling test goes on with its next line.
    ASSERT_EQ(code, 0) << commandLine;
}

void GdiplusTest::SetUp()
{
    const GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input), Ok);
}

void GdiplusTest::TearDown()
{
    EXPECT_EQ(GdiplusShutdown(token_), Ok);
}

ImagePtr GdiplusTest::load(const std::string& path) const
{
    GpImage* image = nullptr;
    const GpStatus status = GdipLoadImageFromFile(path, &image);
    EXPECT_EQ(status, Ok) << path;
    return ImagePtr(image);
}

std::vector<ARGB> pixelsOf(GpImage* image)
{
    BitmapData data;
    if (GdipBitmapLockBits(image, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok) {
        ADD_FAILURE() << "the pixels do not lock";
        return {};
    }
    std::vector<ARGB> pixels;
    for (uint32_t y = 0; y < data.Height; ++y) {
        // Stride counts bytes, so the step to a row is taken before the cast to pixels.
        const auto* row
            = reinterpret_cast<const ARGB*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
        pixels.insert(pixels.end(), row, row + data.Width);
    }
    GdipBitmapUnlockBits(image, &data);
    return pixels;
}

std::vector<ARGB> magickPixels(const std::string& path, bool coalesce)
{
    int code = -1;
    // A path that ends in a frame index, such as s.ico[2], is used as it is. Otherwise [0] limits
    // the read to the first frame, unless coalesce asks for all of them.
    const std::string raw = runCommand("convert '" + path
            + (coalesce || path.back() == ']' ? "' -coalesce" : "[0]'") + " -depth 8 RGBA:- 2>/dev/null",
        &code);
    EXPECT_EQ(code, 0) << path;
    std::vector<ARGB> pixels(raw.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(raw.data()) + 4 * i;
        // The RGBA bytes FF 00 00 80 become 0x80FF0000.
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return pixels;
}

::testing::AssertionResult samePixels(
    const std::vector<ARGB>& actual, const std::vector<ARGB>& expected, uint32_t width)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " pixels, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        const bool bothClear = (actual[i] >> 24) == 0 && (expected[i] >> 24) == 0;
        if (!bothClear && actual[i] != expected[i]) {
            std::ostringstream text;
            text << "pixel (" << i % width << ", " << i / width << ") is " << std::hex << std::setfill('0')
                 << std::setw(8) << actual[i] << ", expected " << std::setw(8) << expected[i];
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace capsilo::test
