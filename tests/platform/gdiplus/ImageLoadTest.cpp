/*
 * Checks that picture files decode to the right pixels, size, format and stored pixel format. Each
 * test starts with a fresh source.png, which is then converted or loaded as the test needs. The
 * expected pixels come from ImageMagick, from djpeg by way of a BMP that the library loads, or
 * from a table in the test. Comparison is exact except for the CMYK JPEG, where a small difference
 * is allowed. The last test covers paths that must fail with a given status.
 */
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace platform::gdiplus;

namespace capsilo::test {

namespace {

// 23 x 17 (odd widths pad bitmap rows): red to blue across, alpha from 255 in
// the top row to 0 in the bottom row, so faint and fully transparent pixels occur.
constexpr const char* kMakeSource = "convert \\( -size 17x23 gradient:'#ff0000-#0000ff' -rotate -90 \\) "
                                    "\\( -size 23x17 gradient:white-black \\) "
                                    "-alpha off -compose CopyOpacity -composite -depth 8 ";

class ImageLoad : public GdiplusTest {
protected:
    // This overrides the base version and so has to call it: without that call the library would
    // not be started. gtest runs it before each test, on a new fixture object.
    void SetUp() override
    {
        GdiplusTest::SetUp();
        sh(kMakeSource + file("source.png"));
    }
    std::string source() const { return file("source.png"); }
};

TEST_F(ImageLoad, EveryFormatLoadsToThePixelsImageMagickReads)
{
    struct Case {
        const char* name;
        const char* options; // of convert, run on the source picture
        const char* output; // with the coder's prefix where the name does not choose it
        const char* frame; // the entry ImageMagick compares
        RawFormat format;
        PixelFormat stored;
    };
    // The last column is the format the image reports, not the depth in the file: 1-bit and 4-bit
    // BMP palettes become 8-bit ones, while palettes in PNG and ICO become 32-bit pixels with
    // alpha. The 16-bit and grey pictures without alpha come out as 24 bits.
    const Case cases[] = {
        { "PNG with alpha", "", "a.png", "", RawFormat::PNG, PixelFormat32bppARGB },
        { "PNG of 16 bits without alpha", "-alpha off -depth 16", "b.png", "", RawFormat::PNG,
            PixelFormat24bppRGB },
        { "PNG palette with transparency", "+dither -colors 16", "PNG8:c.png", "", RawFormat::PNG,
            PixelFormat32bppARGB },
        { "PNG grey with alpha, interlaced", "-colorspace Gray -interlace PNG", "d.png", "", RawFormat::PNG,
            PixelFormat32bppARGB },
        { "TIFF with unassociated alpha, deflate", "-compress zip", "e.tif", "", RawFormat::TIFF,
            PixelFormat32bppARGB },
        { "TIFF without alpha, LZW", "-alpha off -compress lzw", "f.tif", "", RawFormat::TIFF,
            PixelFormat24bppRGB },
        { "TIFF grey", "-alpha off -colorspace Gray", "g.tif", "", RawFormat::TIFF, PixelFormat24bppRGB },
        { "BMP with alpha in bit fields", "", "h.bmp", "", RawFormat::BMP, PixelFormat32bppARGB },
        { "BMP 24 bits", "-alpha off", "BMP3:i.bmp", "", RawFormat::BMP, PixelFormat24bppRGB },
        { "BMP 16 bits 565", "-alpha off -define bmp:subtype=RGB565", "j.bmp", "", RawFormat::BMP,
            PixelFormat24bppRGB },
        { "BMP 16 bits 555", "-alpha off -define bmp:subtype=RGB555", "k.bmp", "", RawFormat::BMP,
            PixelFormat24bppRGB },
        { "BMP 8-bit palette", "-alpha off +dither -colors 100 -type Palette", "BMP3:l.bmp", "",
            RawFormat::BMP, PixelFormat8bppIndexed },
        { "BMP 4-bit palette", "-alpha off +dither -colors 16 -type Palette", "BMP3:m.bmp", "",
            RawFormat::BMP, PixelFormat8bppIndexed },
        { "BMP 1-bit palette", "-alpha off +dither -colors 2 -type Palette", "BMP3:n.bmp", "", RawFormat::BMP,
            PixelFormat8bppIndexed },
        { "BMP run-length 8 bits", "-alpha off +dither -colors 100 -type Palette -compress RLE", "BMP3:o.bmp",
            "", RawFormat::BMP, PixelFormat8bppIndexed },
        { "BMP with core header", "-alpha off", "BMP2:p.bmp", "", RawFormat::BMP, PixelFormat24bppRGB },
        { "ICO with a 32-bit bitmap entry", "", "q.ico", "", RawFormat::Icon, PixelFormat32bppARGB },
        { "ICO with a PNG entry", "-resize 256x256!", "r.ico", "", RawFormat::Icon, PixelFormat32bppARGB },
        { "ICO takes its largest entry", "\\( -clone 0 -resize 8x8! \\) \\( -clone 0 -resize 40x30! \\)",
            "s.ico", "[2]", RawFormat::Icon, PixelFormat32bppARGB },
        { "ICO with an 8-bit entry and its mask",
            "-channel A -threshold 50% +channel +dither -colors 50 -type Palette", "t.ico", "",
            RawFormat::Icon, PixelFormat32bppARGB },
        { "GIF with a transparent colour", "-channel A -threshold 50% +channel +dither -colors 32", "u.gif",
            "", RawFormat::GIF, PixelFormat8bppIndexed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = c.output;
        // PNG8:c.png splits into the prefix PNG8: and the name c.png. Without a colon, find gives
        // npos, and npos + 1 wraps to 0, so the prefix is empty and the whole text is the name.
        const size_t colon = output.find(':');
        const std::string path = file(output.substr(colon + 1));
        sh("convert " + source() + " " + c.options + " " + output.substr(0, colon + 1) + path);
        const ImagePtr image = load(path);
        ASSERT_TRUE(image);
        uint32_t width = 0, height = 0;
        GdipGetImageWidth(image.get(), &width);
        GdipGetImageHeight(image.get(), &height);
        // For s.ico the frame [2] is the third entry written, 40 x 30, after the source itself and
        // the 8 x 8 copy. The library must pick it unasked, so width times height has to be 1200.
        const std::vector<ARGB> expected = magickPixels(path + c.frame);
        EXPECT_EQ(size_t(width) * height, expected.size());
        EXPECT_TRUE(samePixels(pixelsOf(image.get()), expected, width));
        RawFormat format {};
        EXPECT_EQ(GdipGetImageRawFormat(image.get(), &format), Ok);
        EXPECT_EQ(format, c.format);
        PixelFormat stored = 0;
        EXPECT_EQ(GdipGetImagePixelFormat(image.get(), &stored), Ok);
        EXPECT_EQ(stored, c.stored);
    }
}

// Bitmap files that ImageMagick does not write: rows stored top-down, and
// 4-bit run-length data.
TEST_F(ImageLoad, HandMadeBitmapsLoad)
{
    sh("convert " + source() + " -alpha off BMP3:" + file("bottom-up.bmp"));
    std::string bytes = readFile(file("bottom-up.bmp"));
    // Height 17 becomes -17 and the rows (72 bytes each) swap order.
    const int32_t negative = -17;
    // The height sits at byte 22: 14 bytes of file header, then the header size and the width with
    // 4 bytes each. A negative height marks rows stored top-down.
    std::memcpy(&bytes[22], &negative, 4);
    // Two headers of 14 and 40 bytes come before the pixels. A row has 23 x 3 = 69 bytes and is
    // padded to 72, a multiple of 4.
    const size_t offset = 54, stride = 72;
    std::string flipped = bytes.substr(0, offset);
    // The condition decrements before the body runs, so row goes from 16 down to 0.
    for (size_t row = 17; row-- > 0;)
        flipped += bytes.substr(offset + row * stride, stride);
    writeFile(file("top-down.bmp"), flipped);
    const ImagePtr image = load(file("top-down.bmp"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(samePixels(pixelsOf(image.get()), magickPixels(file("bottom-up.bmp")), 23));

    // 5 x 3, 4 bits, run-length: in the bottom row a run of 5 alternating
    // colours 1 and 2, end of row, a move by (1, 1) to x 1 of the top row, a
    // literal run of 2, 1, 2 and the end of the picture. The middle row and the
    // rest of the top row are skipped and stay transparent.
    const uint8_t header[] = { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 12, 0, 0, 0, // file header
        40, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0,
        0, 0, 0, 0, 0, 0, // info header, 3 colours
        0, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, // black, red, blue
        5, 0x12, 0, 0, 0, 2, 1, 1, 0, 3, 0x21, 0x20, 0, 1 }; // pixels
    // The bytes 5, 0x12 give the run 1 2 1 2 1. After the end of row, 0, 2, 1, 1 moves one right
    // and one up, from the start of the middle row to x 1 of the top row. The literal 0, 3 takes
    // 2, 1, 2 from 0x21 0x20, whose last half is filler.
    writeFile(file("rle4.bmp"), std::string(reinterpret_cast<const char*>(header), sizeof header));
    const ImagePtr rle = load(file("rle4.bmp"));
    ASSERT_TRUE(rle);
    // Skipped pixels are 0, not colour 0 of the palette: that is opaque black, and samePixels
    // would report it.
    const ARGB red = 0xFFFF0000, blue = 0xFF0000FF, none = 0;
    const std::vector<ARGB> expected = {
        none, blue, red, blue, none, // top row
        none, none, none, none, none, // middle row
        red, blue, red, blue, red, // bottom row
    };
    EXPECT_TRUE(samePixels(pixelsOf(rle.get()), expected, 5));
}

// JPEG has no alpha, so the source is first flattened on white. djpeg then decodes the same file
// to a BMP, which makes this test rely on BMP loading as well. No tolerance is given: the decoded
// values have to match those of djpeg exactly.
TEST_F(ImageLoad, JpegLoadsToThePixelsOfTheReferenceDecoder)
{
    struct Case {
        const char* name;
        const char* options;
    };
    const Case cases[] = {
        { "baseline, colour halved both ways", "-quality 80 -sampling-factor 2x2" },
        { "baseline, colour halved across", "-quality 90 -sampling-factor 2x1" },
        { "progressive", "-interlace JPEG" },
        { "grey", "-colorspace Gray" },
        { "full colour resolution", "-quality 95 -sampling-factor 1x1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sh("convert " + source() + " -background white -flatten " + c.options + " " + file("p.jpg"));
        sh("djpeg -bmp " + file("p.jpg") + " > " + file("reference.bmp"));
        const ImagePtr image = load(file("p.jpg"));
        const ImagePtr reference = load(file("reference.bmp"));
        ASSERT_TRUE(image && reference);
        EXPECT_TRUE(samePixels(pixelsOf(image.get()), pixelsOf(reference.get()), 23));
        PixelFormat format = 0;
        GdipGetImagePixelFormat(image.get(), &format);
        // Grey JPEG files report 24 bits too.
        EXPECT_EQ(format, PixelFormat24bppRGB);
    }
}

TEST_F(ImageLoad, JpegIgnoresTheExifOrientation)
{
    sh("convert " + source() + " -background white -flatten " + file("p.jpg"));
    // The reference is decoded before the tag is written, so it shows the pixels as stored.
    sh("djpeg -bmp " + file("p.jpg") + " > " + file("reference.bmp"));
    // Orientation 6 asks a viewer for a quarter turn, which would make the picture 17 x 23; the
    // size and the pixels must stay as stored.
    sh("exiftool -q -n -Orientation=6 -overwrite_original " + file("p.jpg"));
    const ImagePtr image = load(file("p.jpg"));
    const ImagePtr reference = load(file("reference.bmp"));
    ASSERT_TRUE(image && reference);
    float width = 0, height = 0;
    EXPECT_EQ(GdipGetImageDimension(image.get(), &width, &height), Ok);
    EXPECT_EQ(width, 23.0f);
    EXPECT_EQ(height, 17.0f);
    EXPECT_TRUE(samePixels(pixelsOf(image.get()), pixelsOf(reference.get()), 23));
}

TEST_F(ImageLoad, CmykJpegLoadsAsRgb)
{
    sh("convert " + source() + " -background white -flatten -colorspace CMYK -quality 95 "
        + file("cmyk.jpg"));
    const ImagePtr image = load(file("cmyk.jpg"));
    ASSERT_TRUE(image);
    const std::vector<ARGB> actual = pixelsOf(image.get());
    const std::vector<ARGB> expected = magickPixels(file("cmyk.jpg"));
    ASSERT_EQ(actual.size(), expected.size());
    // Two decoders of lossy data: each channel within a few steps.
    int worst = 0;
    // Shifts 0, 8 and 16 pick blue, green and red; alpha is left out. For 0xFF102030 against
    // 0xFF122030 the red differs by 2, which is within the limit.
    for (size_t i = 0; i < actual.size(); ++i)
        for (int shift : { 0, 8, 16 })
            worst = std::max(
                worst, std::abs(int((actual[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF)));
    EXPECT_LE(worst, 3);
}

TEST_F(ImageLoad, StreamAndFileGiveTheSameImage)
{
    const std::string bytes = readFile(source());
    GpImage* fromStream = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(
                  { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() }, &fromStream),
        Ok);
    const ImagePtr owner(fromStream);
    const ImagePtr fromFile = load(source());
    ASSERT_TRUE(fromFile);
    // Plain equality is stricter than samePixels: the colours under fully transparent pixels must
    // agree too.
    EXPECT_EQ(pixelsOf(fromStream), pixelsOf(fromFile.get()));
}

TEST_F(ImageLoad, WhatIsNoPictureFailsWithItsReason)
{
    writeFile(file("text.png"), "just some text, not a picture");
    writeFile(file("empty.gif"), "");
    struct Case {
        const char* name;
        std::string path;
        GpStatus expected;
    };
    const Case cases[] = {
        { "missing file", file("missing.png"), FileNotFound },
        { "text with a picture's name", file("text.png"), UnknownImageFormat },
        { "empty file", file("empty.gif"), UnknownImageFormat },
        { "folder", dir_.path().string(), Win32Error },
    };
    for (const Case& c : cases) {
        // The pointer starts as a non-null marker that is never followed, so the check below shows
        // that a failed load sets it to null.
        GpImage* image = reinterpret_cast<GpImage*>(1);
        EXPECT_EQ(GdipLoadImageFromFile(c.path, &image), c.expected) << c.name;
        EXPECT_EQ(image, nullptr) << c.name;
    }
}

} // namespace

} // namespace capsilo::test
