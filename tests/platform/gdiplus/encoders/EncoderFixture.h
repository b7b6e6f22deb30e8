#pragma once

#include "platform/gdiplus/ImageEncoders.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <string>

namespace capsilo::test {

// Odd sizes, so that rows need padding in every layout.
inline constexpr int kWidth = 37;
inline constexpr int kHeight = 23;

// A colour of every pixel that differs in each channel from its neighbours.
inline uint32_t patternColour(int x, int y)
{
    return uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 11) & 0xFF) << 8 | uint32_t((x * y + 3 * x) & 0xFF);
}

// Bitmaps of the pattern as the encoders meet them.
enum class Source {
    Opaque, // from a bitmap handle
    Alpha, // with an alpha ramp
    Bilevel, // reduced to one bit
};

class EncoderTest : public GdiplusTest {
protected:
    platform::gdiplus::ImagePtr makeBitmap(Source source);
    // The text a command line prints; fails the test when it fails.
    static std::string output(const std::string& commandLine);
};

// The TIFF compression as the encoders' one parameter.
struct Compression {
    explicit Compression(
        uint32_t compression, uint32_t type = platform::gdiplus::EncoderParameterValueTypeLong);
    Compression(const Compression&) = delete;
    uint32_t value;
    platform::gdiplus::EncoderParameters params;
};

} // namespace capsilo::test
