/*
 * Encodes pictures with cJPG and has outside programs read the files: djpeg decodes them, rdjpgcom
 * lists their comments, and cjpeg supplies files to compare with. A picture goes from makePicture
 * or ImageMagick's convert through encodePicture into a temporary folder, and psnr measures in
 * decibels how close the decoded pixels are. The last test compares whole files byte by byte, as
 * the same pixels must give the same file whichever bitmap they come from. All four programs have
 * to be installed.
 */
#include "JpegTestFiles.h"

#include "app/writers/cJPGCredit.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

using namespace capsilo::test;
namespace fs = std::filesystem;

namespace {

// Each channel stays within a byte: red runs from 28 to 228 and blue from 51 to 200. Green would
// jump from 255 to 0 where x * 5 + y * 3 reaches 256, but the pictures made here stay below that;
// the 37 x 21 one reaches 36 x 5 + 20 x 3 = 240.
uint32_t smooth(int x, int y)
{
    const int r = 128 + static_cast<int>(100 * std::sin(x * 0.21) * std::cos(y * 0.13));
    const int g = (x * 5 + y * 3) & 255;
    const int b = 200 - ((x * y) % 150);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// A picture made by ImageMagick from the arguments of `convert`.
RgbPicture drawn(const TempDir& dir, const std::string& arguments)
{
    // The arguments go to the shell as they are and must bring their own quotes. Each call
    // overwrites drawn.ppm, but the picture is read into memory before the return, so several can
    // be drawn into one folder.
    const fs::path out = dir / "drawn.ppm";
    int rc = -1;
    runCommand("convert " + arguments + " -depth 8 'ppm:" + out.string() + "' 2>&1", &rc);
    if (rc != 0)
        throw std::runtime_error("convert failed: " + arguments);
    return readNetpbm(readFile(out));
}

// Menu bar, text in two sizes, a list, a gradient, lines and a circle.
std::string screenshotArguments(int w, int h)
{
    // Only the canvas and the menu bar follow w and h. The other coordinates are fixed and reach x
    // 620 and y 290, so a smaller picture would lose part of the drawing.
    return "-size " + std::to_string(w) + "x" + std::to_string(h)
        + " xc:'#ececec' -fill '#2b579a' -draw 'rectangle 0,0 " + std::to_string(w) + ",30'"
        + " -font DejaVu-Sans -fill white -pointsize 13 -annotate +10+20 'Datei  Bearbeiten  Ansicht  Extras "
          " Hilfe'"
        + " -fill white -draw 'rectangle 20,50 420,280' -fill black -pointsize 11"
        + " -annotate +30+70 'Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do'"
        + " -annotate +30+86 'eiusmod tempor incididunt ut labore et dolore magna aliqua.'"
        + " -pointsize 18 -annotate +30+120 'Überschrift 1920 x 1080'"
        + " -fill '#cfe3ff' -draw 'rectangle 30,140 400,158' -fill black -pointsize 11 -annotate +34+154 "
          "'Ausgewählt'"
        + " \\( -size 180x90 gradient:'#ff8800-#0044ff' \\) -geometry +440+60 -composite"
        + " -fill '#cc0000' -draw 'circle 520,220 550,250' -stroke '#008800' -strokewidth 2 -draw 'line "
          "430,290 620,180'";
}

} // namespace

TEST(JpegDecode, DjpegReadsFilesOfSmallAndOddSizes)
{
    struct Case {
        const char* shows;
        int w, h;
    };
    const Case cases[] = {
        { "one pixel: one real and one dummy block per component", 1, 1 },
        { "narrower than a block", 7, 5 },
        { "exactly one block", 8, 8 },
        { "two block columns in one MCU", 9, 9 },
        { "three block columns, a dummy in each row's last MCU", 17, 16 },
        { "a single row", 17, 1 },
        { "taller than wide", 3, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        TempDir dir;
        const RgbPicture p = makePicture(c.w, c.h, smooth);
        ASSERT_EQ(encodePicture(p, dir / "a.jpg"), 0);
        const auto decoded = decodeWithDjpeg(dir / "a.jpg");
        // ASSERT and not EXPECT, because the lines below dereference the result.
        ASSERT_TRUE(decoded);
        // The size has to be that of the picture and not that of the padded blocks.
        EXPECT_EQ(decoded->width, c.w);
        EXPECT_EQ(decoded->height, c.h);
        EXPECT_GT(psnr(*decoded, p), 35);
    }
}

TEST(JpegDecode, RealisticPicturesKeepTheirQuality)
{
    TempDir dir;
    struct Case {
        const char* shows;
        RgbPicture picture;
    };
    // The pictures are drawn while the array is set up, so dir has to exist before it. The fixed
    // -seed makes the plasma repeatable.
    const Case cases[] = {
        { "screenshot with text and flat areas", drawn(dir, screenshotArguments(640, 320)) },
        { "photo-like plasma", drawn(dir, "-seed 11 -size 480x320 plasma:fractal -blur 0x0.7") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Each quality has its own floor. The 10 dB between them mean that quality 100 may have a
        // tenth of the squared error allowed at 92.
        for (const auto& [quality, least] : { std::pair { 92, 35.0 }, std::pair { 100, 45.0 } }) {
            SCOPED_TRACE(quality);
            const fs::path file = dir / ("q" + std::to_string(quality) + ".jpg");
            ASSERT_EQ(encodePicture(c.picture, file, quality), 0);
            const auto decoded = decodeWithDjpeg(file);
            ASSERT_TRUE(decoded);
            EXPECT_GE(psnr(*decoded, c.picture), least);
            // Both pictures use the same two file names; removing the file keeps an older one from
            // being decoded in place of the next.
            fs::remove(file);
        }
    }
}

TEST(JpegDecode, NoiseAtQuality100OutgrowsTheSizeEstimate)
{
    TempDir dir;
    // mixBits turns the pixel's number into noise that is the same in each run. Neighbours have
    // nothing in common, so compression saves little and the file grows large for its 60000
    // pixels.
    const RgbPicture p = makePicture(
        300, 200, [](int x, int y) { return mixBits(static_cast<uint32_t>(y * 300 + x)) & 0xFFFFFF; });
    ASSERT_EQ(encodePicture(p, dir / "a.jpg", 100), 0);
    const auto decoded = decodeWithDjpeg(dir / "a.jpg");
    ASSERT_TRUE(decoded);
    EXPECT_GE(psnr(*decoded, p), 45);
}

// Each layout loses no more than libjpeg loses with the same factors (the
// picture's sides are even, so that halving is exact); libjpeg cannot make
// the 4 x 4 layout, which gets a fixed floor instead.
TEST(JpegDecode, EverySamplingLayoutDecodesAsWellAsLibjpegs)
{
    struct Case {
        const char* shows;
        // The factors across and down for each component in turn, luminance first. Zeros leave a
        // component out, as in the grey layout.
        int32_t f[6];
        const char* cjpegOptions;
        // Used only for a layout without cjpeg options.
        double floor = 0;
    };
    // With 4 x 4 luminance blocks an MCU would have 16 + 1 + 1 = 18 blocks, but the standard
    // allows at most 10 in a scan that mixes components. So luminance goes into a scan of its own.
    const Case cases[] = {
        { "grey", { 1, 1, 0, 0, 0, 0 }, "-grayscale" },
        { "chrominance halved both ways, six blocks per MCU", { 2, 2, 1, 1, 1, 1 }, "-sample 2x2,1x1,1x1" },
        { "luminance alone in its own scan", { 4, 4, 1, 1, 1, 1 }, nullptr, 28.0 },
        { "plain 1 x 1 factors", { 1, 1, 1, 1, 1, 1 }, "-sample 1x1,1x1,1x1" },
        { "chrominance halved across only", { 2, 1, 1, 1, 1, 1 }, "-sample 2x1,1x1,1x1" },
    };
    // Amplitudes of at most 100 around 128 keep each level between 28 and 228, so no channel goes
    // negative or spills into its neighbour.
    const RgbPicture colour = makePicture(44, 36, [](int x, int y) {
        const auto level = [](double v) { return static_cast<uint32_t>(128 + v); };
        return level(100 * std::sin(x * 0.2) * std::cos(y * 0.15)) << 16
            | level(80 * std::cos((x + y) * 0.1)) << 8 | level(60 * std::sin(x * 0.07 - y * 0.11));
    });
    // The red level of the colour picture, repeated in all three channels.
    const RgbPicture grey
        = makePicture(44, 36, [&](int x, int y) { return (colour.at(x, y)[0] * 0x010101u); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        TempDir dir;
        // A file without chrominance is measured against the grey picture; against the coloured
        // one, the missing colour would count as loss.
        const RgbPicture& p = c.f[2] == 0 ? grey : colour;
        ASSERT_EQ(
            encodePicture(p, dir / "a.jpg", 92,
                [&](cJPG& j) { j.SetSamplingFrequencies(c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5]); }),
            0);
        const auto decoded = decodeWithDjpeg(dir / "a.jpg");
        ASSERT_TRUE(decoded);

        if (!c.cjpegOptions) {
            EXPECT_GE(psnr(*decoded, p), c.floor);
            continue;
        }
        // cjpeg gets the same pixels, quality and factors, so the comparison shows the difference
        // between the encoders, for which 1 dB is allowed.
        writeFile(dir / "a.ppm", toPpm(p));
        int rc = -1;
        runCommand("cjpeg -quality 92 " + std::string(c.cjpegOptions) + " -outfile '"
                + (dir / "b.jpg").string() + "' '" + (dir / "a.ppm").string() + "'",
            &rc);
        ASSERT_EQ(rc, 0);
        const auto reference = decodeWithDjpeg(dir / "b.jpg");
        ASSERT_TRUE(reference);
        EXPECT_GE(psnr(*decoded, p), psnr(*reference, p) - 1.0);
    }
}

TEST(JpegDecode, RdjpgcomShowsTheCommentAndTheCredit)
{
    TempDir dir;
    ASSERT_EQ(encodePicture(makePicture(8, 8, smooth), dir / "a.jpg", 92,
                  [](cJPG& j) { j.Comment("Aufnahme vom Montag"); }),
        0);
    int rc = -1;
    const std::string shown = runCommand("rdjpgcom '" + (dir / "a.jpg").string() + "'", &rc);
    EXPECT_EQ(rc, 0);
    // Two comments are expected, each on a line of its own: first the one set above, then the
    // credit, which appears although the test does not ask for it.
    EXPECT_EQ(shown, std::string("Aufnahme vom Montag\n") + JpegCreditText() + "\n");
}

// The encoder reads the pixels of a bitmap in whatever form the device
// context holds them; the file is the same.
TEST(JpegDecode, EverySourceFormGivesTheSameFile)
{
    using namespace platform::gdi;
    TempDir dir;
    // Neither side is a multiple of 8, so the last blocks need padding. In the offset case below,
    // that padding has to repeat the picture's edge and not take in the pixels around it.
    const int w = 37, h = 21;
    const RgbPicture p = makePicture(w, h, smooth);
    ASSERT_EQ(encodePicture(p, dir / "reference.jpg"), 0);
    const std::string reference = readFile(dir / "reference.jpg");

    const auto word = [&](int x, int y) {
        const uint8_t* s = p.at(x, y);
        return 0xFF000000u | s[0] << 16 | s[1] << 8 | s[2];
    };
    // No setting is changed on this cJPG, so the reference has to come from the same defaults.
    // SampleHDC must come before SaveFile, which is given no device context.
    const auto encodeFrom = [&](HDC dc, int left, int top, const std::string& name) {
        cJPG jpg;
        EXPECT_EQ(jpg.SampleHDC(dc, w, h, left, top), 0);
        EXPECT_EQ(jpg.SaveFile((dir / name).string()), 0);
        return readFile(dir / name);
    };

    // A 32-bit top-down section.
    Canvas section(w, h, word);
    EXPECT_EQ(encodeFrom(section.dc, 0, 0, "section.jpg"), reference);

    // The picture inside a larger one, at an offset.
    Canvas larger(w + 10, h + 6, [&](int x, int y) {
        // The picture sits at (4, 3) with a single colour around it, so a wrong offset or a read
        // past its edge would change the file.
        return x >= 4 && y >= 3 && x < w + 4 && y < h + 3 ? word(x - 4, y - 3) : 0xFF123456u;
    });
    EXPECT_EQ(encodeFrom(larger.dc, 4, 3, "offset.jpg"), reference);

    // A device bitmap, which has no memory to read: it goes through the work bitmap.
    const HDC deviceDc = CreateCompatibleDC(section.dc);
    const HBITMAP device = CreateCompatibleBitmap(section.dc, w, h);
    const HGDIOBJ old = SelectObject(deviceDc, device);
    BitBlt(deviceDc, 0, 0, w, h, section.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(encodeFrom(deviceDc, 0, 0, "device.jpg"), reference);
    // A bitmap can be selected into only one device context at a time, so device is released
    // before the picture object uses it.
    SelectObject(deviceDc, old);

    // A picture object copied into the source image at 24 bits, as the picture savers do.
    const auto picture = platform::ole::OleCreatePictureIndirect({ 16, 1, device, 0 }, true);
    cImage image;
    int16_t bits = 24;
    ASSERT_TRUE(image.CopyStdPicture(picture, bits));
    EXPECT_EQ(encodeFrom(image.hDC(), 0, 0, "picture.jpg"), reference);
    // Only the context is deleted here: the true passed to OleCreatePictureIndirect made the
    // picture object the owner of the bitmap.
    DeleteDC(deviceDc);
}
