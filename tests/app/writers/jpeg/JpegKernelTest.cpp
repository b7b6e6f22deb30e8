/*
 * Holds the vector kernels to the exact results of the scalar one, at two levels: the coefficients
 * and non-zero masks that SampleComponents delivers, and the bytes of whole files that cJPG
 * writes. UseKernel sets a choice that lasts beyond the call, so each run selects its kernel
 * before it samples, and KernelRestorer undoes the choice at the end of the test. There is no
 * tolerance in any comparison, because one coefficient off by one can change the file.
 */
#include "JpegTestFiles.h"

#include "app/writers/JpegBlockPipeline.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

using namespace capsilo::test;
namespace fs = std::filesystem;
using JpegBlockPipeline::Kernel;

namespace {

// Puts the fastest kernel back whatever the test does.
struct KernelRestorer {
    // A destructor also runs when an ASSERT leaves the test early or an exception passes through,
    // so later tests do not inherit the scalar kernel.
    ~KernelRestorer() { JpegBlockPipeline::UseKernel(JpegBlockPipeline::FastestKernel()); }
};

uint32_t smoothField(int x, int y)
{
    // The amplitudes are at most 100, so 128 + v stays within 28 to 228: no channel leaves its
    // byte and none is negative before the cast.
    const auto level = [](double v) { return static_cast<uint32_t>(128 + v); };
    return level(100 * std::sin(x * 0.05) * std::cos(y * 0.03)) << 16
        | level(90 * std::cos((x + y) * 0.02)) << 8 | level(70 * std::sin(x * 0.011 - y * 0.017));
}

uint32_t grain(int x, int y)
{
    // The factor 4099 exceeds the width of each picture drawn with it, so no two pixels hash the
    // same number.
    return mixBits(static_cast<uint32_t>(y * 4099 + x)) & 0xFFFFFF;
}

// Flat areas with hard-edged glyph-like strokes, as on a screen.
uint32_t glyphScreen(int x, int y)
{
    if (y < 12)
        return 0x2B579A;
    // Strokes fill 4 x 7 pixels of each 7 x 14 cell, and a cell stays blank when its column plus
    // row is a multiple of 5. These sizes do not line up with the 8 x 8 blocks, so edges fall at
    // varying places in them.
    const bool glyph = (y % 14) > 3 && (y % 14) < 11 && (x % 7) < 4 && ((x / 7 + y / 14) % 5) != 0;
    return glyph ? 0x101010 : (x > 90 ? 0xECECEC : 0xFFFFFF);
}

} // namespace

// Quantisation steps of 1 keep every coefficient large: a multiply-add fused
// where the reference rounds twice turns a few of these 2.4 million values.
TEST(JpegKernel, EveryKernelGivesTheCoefficientsOfTheScalarReference)
{
    KernelRestorer restorer;
    const int w = 1024, h = 768;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(mixBits(static_cast<uint32_t>(i)));
    JpegQuantTable ones;
    std::fill(std::begin(ones.values), std::end(ones.values), 1);
    // Works from the step values, so it has to follow the fill and precede the first sampling.
    JpegBlockPipeline::BuildDivisors(ones);
    const auto sample = [&](Kernel kernel) {
        JpegBlockPipeline::UseKernel(kernel);
        std::array<JpegComponent, 3> c;
        const JpegBlockPipeline::SampleTarget targets[3]
            = { { 0, &ones, &c[0] }, { 1, &ones, &c[1] }, { 2, &ones, &c[2] } };
        // The rows are packed: 1024 * 3 = 3072 bytes from one to the next, at 3 bytes per pixel.
        JpegBlockPipeline::SampleComponents({ pixels.data(), w * 3, 3, w, h }, targets);
        std::vector<int16_t> coefficients;
        std::vector<uint64_t> masks;
        for (const JpegComponent& k : c) {
            // Copies the results out because the components end with this call. Each block has 64
            // coefficients and one mask.
            coefficients.insert(
                coefficients.end(), k.coefficients.get(), k.coefficients.get() + k.blocks * 64);
            masks.insert(masks.end(), k.nonZero.get(), k.nonZero.get() + k.blocks);
        }
        return std::pair { coefficients, masks };
    };
    const auto reference = sample(Kernel::Scalar);
    for (const Kernel kernel : { Kernel::FourLanes, Kernel::Avx2 }) {
        const auto got = sample(kernel);
        size_t differing = 0;
        // Counting the differences gives one message per kernel instead of one for each of the
        // 2359296 values.
        for (size_t i = 0; i < got.first.size(); ++i)
            differing += got.first[i] != reference.first[i];
        EXPECT_EQ(differing, 0u) << "kernel " << static_cast<int>(kernel);
        EXPECT_TRUE(got.second == reference.second) << "kernel " << static_cast<int>(kernel);
    }
}

// The vector kernels perform the scalar reference's operations in its order:
// every file is the same, byte for byte, whichever kernel sampled it.
TEST(JpegKernel, EveryKernelWritesTheBytesOfTheScalarReference)
{
    if (JpegBlockPipeline::FastestKernel() != Kernel::Avx2)
        std::printf("this processor has no AVX2: only the four-lane kernel is compared\n");
    KernelRestorer restorer;
    struct Case {
        const char* shows;
        int w, h;
        uint32_t (*pixel)(int, int);
        std::vector<int32_t> qualities;
        std::vector<int32_t> factors; // none: the program's layout
        bool fourBytes = false;
    };
    const Case cases[] = {
        { "a smooth picture at every kind of quality", 203, 77, smoothField, { 1, 20, 50, 75, 92, 100 }, {},
            false },
        { "grain: large coefficients, long codes", 64, 40, grain, { 50, 100 }, {}, false },
        { "a glyphScreen with glyphs, partial blocks at both edges", 157, 61, glyphScreen, { 92 }, {},
            false },
        { "one pixel", 1, 1, smoothField, { 92 }, {}, false },
        { "narrower than a block, one row", 7, 1, grain, { 92 }, {}, false },
        { "pixels of four bytes", 45, 19, smoothField, { 92 }, {}, true },
        { "grey", 50, 33, smoothField, { 92 }, { 1, 1, 0, 0, 0, 0 }, false },
        { "chrominance halved both ways, from the work bitmap", 51, 35, grain, { 80 }, { 2, 2, 1, 1, 1, 1 },
            false },
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        const RgbPicture p = makePicture(c.w, c.h, c.pixel);
        for (const int32_t quality : c.qualities) {
            SCOPED_TRACE(quality);
            const auto encode = [&](Kernel kernel) {
                JpegBlockPipeline::UseKernel(kernel);
                const fs::path file = dir / "a.jpg";
                // Without this, a save that wrote nothing could leave the previous kernel's file
                // to be read and pass as equal.
                fs::remove(file);
                cJPG jpg;
                jpg.Quality(quality);
                // Has to happen before SampleHDC, since a new layout drops the samples.
                if (!c.factors.empty())
                    jpg.SetSamplingFrequencies(
                        c.factors[0], c.factors[1], c.factors[2], c.factors[3], c.factors[4], c.factors[5]);
                if (c.fourBytes) {
                    // The fourth byte is set to 0xFF, so a kernel that took it for a colour or
                    // stepped by three bytes would give different samples.
                    Canvas canvas(c.w, c.h, [&](int x, int y) { return 0xFF000000u | c.pixel(x, y); });
                    EXPECT_EQ(jpg.SampleHDC(canvas.dc, c.w, c.h, 0, 0), 0);
                } else {
                    cImage image;
                    fillImage(image, p);
                    EXPECT_EQ(jpg.SampleHDC(image.hDC(), c.w, c.h, 0, 0), 0);
                }
                EXPECT_EQ(jpg.SaveFile(file.string()), 0);
                return readFile(file);
            };
            const std::string reference = encode(Kernel::Scalar);
            // Equality alone would also hold for three files broken in the same way, so the
            // reference has to parse as a JPEG first.
            ASSERT_NO_THROW(parseSegments(reference));
            // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
            EXPECT_TRUE(encode(Kernel::FourLanes) == reference);
            EXPECT_TRUE(encode(Kernel::Avx2) == reference);
        }
    }
}
