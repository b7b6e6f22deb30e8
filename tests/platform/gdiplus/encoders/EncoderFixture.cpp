/*
 * Builds the pattern bitmaps that the encoder tests save, runs command lines on the saved files
 * and packs a compression value into encoder parameters.
 */
#include "tests/platform/gdiplus/encoders/EncoderFixture.h"

using namespace platform::gdiplus;

namespace capsilo::test {

ImagePtr EncoderTest::makeBitmap(Source source)
{
    Canvas canvas(kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            canvas.at(x, y) = patternColour(x, y);
    GpBitmap* opaque = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromHBITMAP(canvas.bitmap(), 0, &opaque), Ok);
    // Owns the first bitmap from here on, so the early return hands it over and the later one
    // frees it after cloning.
    ImagePtr image(opaque);
    if (source == Source::Opaque || !image)
        return image;
    GpBitmap* clone = nullptr;
    EXPECT_EQ(GdipCloneBitmapArea(0, 0, kWidth, kHeight,
                  source == Source::Alpha ? PixelFormat32bppARGB : PixelFormat1bppIndexed, opaque, &clone),
        Ok);
    ImagePtr derived(clone);
    // The alpha runs from 1 at (0, 0) to 247 at (36, 22), as 36 * 5 + 22 * 3 = 246.
    if (source == Source::Alpha && derived)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                // No pixel fully transparent: readers may drop the colour of those.
                GdipBitmapSetPixel(
                    clone, x, y, uint32_t(1 + (x * 5 + y * 3) % 255) << 24 | patternColour(x, y));
    return derived;
}

std::string EncoderTest::output(const std::string& commandLine)
{
    int code = -1;
    const std::string text = runCommand(commandLine + " 2>&1", &code);
    EXPECT_EQ(code, 0) << commandLine << "\n" << text;
    return text;
}

Compression::Compression(uint32_t compression, uint32_t type)
    : value(compression)
{
    params.Count = 1;
    params.Parameter[0].Guid = EncoderCompression;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = type;
    // Points into this object, so params must not be used after it is gone.
    params.Parameter[0].Value = &value;
}

} // namespace capsilo::test
