/*
 * Drives cJPG through its public calls and checks what each call returns or raises, which state
 * survives a refusal and what ends up on disk. Most tests sample a picture of hashed noise through
 * SampledEncoder and then call SaveFile on a path inside a TempDir, while errorOf turns a raised
 * VbError into its description so that it can be compared as text. Quality and sampling factors
 * have to be set before SampleHDC: samples keep the tables they were taken with, and a new layout
 * discards them.
 */
#include "JpegTestFiles.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace capsilo::test;
namespace fs = std::filesystem;
using platform::core::VbError;

namespace {

// Each pixel hashes its running index y * w + x, so the picture depends on the width: pixel (0, 1)
// hashes 9 when w is 9 and 16 when w is 16. A second call with the same size has to give the same
// picture, since one test compares a decoded file with a fresh noise(16, 16).
RgbPicture noise(int w, int h)
{
    return makePicture(
        w, h, [w](int x, int y) { return mixBits(static_cast<uint32_t>(y * w + x)) & 0xFFFFFF; });
}

// The description of error 1 that the call raises; "" when it raises none.
template <class Call> std::string errorOf(Call call)
{
    try {
        call();
    } catch (const VbError& e) {
        // These are EXPECTs so that a wrong number or source fails the calling test while the
        // description still reaches it.
        EXPECT_EQ(e.number(), 1);
        EXPECT_NE(e.source().find("cJPG"), std::string::npos);
        return e.description();
    }
    return "";
}

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

struct SampledEncoder {
    cImage image;
    cJPG jpg;

    explicit SampledEncoder(const RgbPicture& p, int32_t quality = 92)
    {
        fillImage(image, p);
        // Has to come before SampleHDC, which fixes the quantisation tables for the samples it
        // takes.
        jpg.Quality(quality);
        EXPECT_EQ(jpg.SampleHDC(image.hDC(), p.width, p.height, 0, 0), 0);
    }
};

} // namespace

TEST(JpegEncoder, NewInstanceHasQuality92AndNoComment)
{
    cJPG jpg;
    EXPECT_EQ(jpg.Quality(), 92);
    EXPECT_EQ(jpg.Comment(), "");
    // 0 and 101 lie just outside the range 1 to 100 and are ignored without an error; 100 is the
    // last value taken.
    jpg.Quality(0);
    jpg.Quality(101);
    EXPECT_EQ(jpg.Quality(), 92);
    jpg.Quality(100);
    EXPECT_EQ(jpg.Quality(), 100);
}

TEST(JpegEncoder, BadSamplingFactorsAreRefusedAndKeepTheLayout)
{
    struct Case {
        const char* shows;
        int32_t f[6];
    };
    const Case cases[] = {
        { "H1 above 4", { 5, 1, 0, 0, 0, 0 } },
        { "V1 of 0", { 1, 0, 0, 0, 0, 0 } },
        { "V3 of 0 beside other colour factors", { 2, 1, 1, 1, 0, 1 } },
        { "H2 negative", { 2, 1, -1, 1, 1, 1 } },
        { "V2 above 4", { 2, 1, 1, 5, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        TempDir dir;
        const RgbPicture p = noise(16, 8);
        EXPECT_EQ(encodePicture(p, dir / "a.jpg", 92,
                      [&](cJPG& j) {
                          // Sets a layout other than the default first. With the default in force,
                          // a refused call that reset the layout would go unnoticed.
                          j.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
                          EXPECT_EQ(errorOf([&] {
                              j.SetSamplingFrequencies(c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5]);
                          }),
                              "Invalid Sampling Value");
                      }),
            0);
        // Still the grey layout.
        const auto segments = parseSegments(readFile(dir / "a.jpg"));
        // A grey file has one quantisation table, so the order SOI, APP0, COM, DQT puts the frame
        // header at index 4. Its length is 8 + 3 per component: 11 here, 17 for a colour file.
        EXPECT_EQ(segments[4].marker, 0xC0);
        EXPECT_EQ(segments[4].length, 11u);
    }
}

TEST(JpegEncoder, CommentsBeyond65533CharactersAreRefused)
{
    cJPG jpg;
    jpg.Comment("alt");
    // A segment's 16-bit length counts its own two bytes, which leaves 65535 - 2 = 65533 for the
    // text. One more is refused and the earlier comment stays.
    EXPECT_EQ(errorOf([&] { jpg.Comment(std::string(65534, 'x')); }), "Illegal Comment Length");
    EXPECT_EQ(jpg.Comment(), "alt");
    // Characters count, not the bytes of their UTF-8 form.
    std::string umlauts;
    for (int i = 0; i < 65533; ++i)
        umlauts += "ä";
    // Each of these characters takes two bytes in UTF-8, so the 131066 bytes pass only because
    // characters are counted.
    EXPECT_EQ(errorOf([&] { jpg.Comment(umlauts); }), "");
    EXPECT_EQ(jpg.Comment(), umlauts);
}

TEST(JpegEncoder, SaveFileResultsForEmptyAndTakenPaths)
{
    TempDir dir;
    SampledEncoder e(noise(9, 9));
    EXPECT_EQ(e.jpg.SaveFile(""), 1);

    const fs::path old = dir / "old.jpg";
    writeFile(old, "old content");
    const auto time = fs::last_write_time(old);
    // The write permission is taken away so that the save is refused; content and time then show
    // that the file was not touched.
    fs::permissions(old, fs::perms::owner_read);
    EXPECT_EQ(e.jpg.SaveFile(old.string()), 2);
    EXPECT_EQ(readFile(old), "old content");
    EXPECT_EQ(fs::last_write_time(old), time);

    fs::create_directory(dir / "folder.jpg");
    EXPECT_EQ(e.jpg.SaveFile((dir / "folder.jpg").string()), 2);
    // Opening a dangling link for writing would create its target, so the result 2 alone is not
    // enough: the target must still be absent.
    fs::create_symlink(dir / "nowhere", dir / "dangling.jpg");
    EXPECT_EQ(e.jpg.SaveFile((dir / "dangling.jpg").string()), 2);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST(JpegEncoder, SavingTwiceGivesTheSameFile)
{
    TempDir dir;
    SampledEncoder e(noise(33, 20), 75);
    ASSERT_EQ(e.jpg.SaveFile((dir / "a.jpg").string()), 0);
    ASSERT_EQ(e.jpg.SaveFile((dir / "b.jpg").string()), 0);
    EXPECT_EQ(readFile(dir / "a.jpg"), readFile(dir / "b.jpg"));
}

TEST(JpegEncoder, FileCarriesTheTablesItWasSampledWith)
{
    TempDir dir;
    SampledEncoder e(noise(16, 16), 100);
    // Comes after the sampling, so it must not reach the file: tables for quality 10 would not fit
    // samples divided by those for 100.
    e.jpg.Quality(10);
    ASSERT_EQ(e.jpg.SaveFile((dir / "a.jpg").string()), 0);
    const auto segments = parseSegments(readFile(dir / "a.jpg"));
    // Table number 0 followed by 64 steps of 1, as quality 100 gives them.
    EXPECT_EQ(segments[3].payload, std::string(1, '\0') + std::string(64, '\1'));
    const auto decoded = decodeWithDjpeg(dir / "a.jpg");
    ASSERT_TRUE(decoded);
    EXPECT_GT(psnr(*decoded, noise(16, 16)), 40);
}

TEST(JpegEncoder, NothingIsWrittenWithoutAPicture)
{
    TempDir dir;
    cJPG fresh;
    EXPECT_EQ(errorOf([&] { fresh.SaveFile((dir / "a.jpg").string()); }), "No Picture Sampled");

    // A failed sampling drops what an earlier one left.
    SampledEncoder e(noise(8, 8));
    EXPECT_EQ(e.jpg.SampleHDC(0, 8, 8, 0, 0), 1);
    EXPECT_EQ(e.jpg.SampleHDC(e.image.hDC(), 0, 8, 0, 0), 1);
    EXPECT_EQ(errorOf([&] { e.jpg.SaveFile((dir / "b.jpg").string()); }), "No Picture Sampled");

    // So does a new layout.
    SampledEncoder f(noise(8, 8));
    f.jpg.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(errorOf([&] { f.jpg.SaveFile((dir / "c.jpg").string()); }), "No Picture Sampled");
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(JpegEncoder, PictureBeyondTheFrameHeaderIsRefused)
{
    TempDir dir;
    // The frame header holds the width in 16 bits, so 65536 is the first that does not fit.
    // Sampling accepts it; SaveFile refuses before a file appears.
    SampledEncoder e(makePicture(65536, 1, [](int x, int) { return static_cast<uint32_t>(x); }));
    EXPECT_EQ(errorOf([&] { e.jpg.SaveFile((dir / "wide.jpg").string()); }), "Picture Too Large");
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(JpegEncoder, FailedWriteIsReportedAndLeavesNothing)
{
    TempDir dir;
    SampledEncoder e(noise(200, 150), 100);
    EXPECT_EQ(errorOf([&] { e.jpg.SaveFile((dir / "missing" / "a.jpg").string()); }),
        "Can't Write File: No such file or directory");

    // A write that fails part-way: files may not grow beyond 4 KiB.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error code instead, so this has to precede the lower limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers the soft limit alone; with the hard limit unchanged, the process may raise it again
    // afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = errorOf([&] { e.jpg.SaveFile((dir / "big.jpg").string()); });
    // Limit and handler go back before the checks, so that nothing written later in the process is
    // cut off.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, "Can't Write File: File too large");
    EXPECT_TRUE(filesIn(dir.path()).empty());

    // The same samples still save once the file system lets them.
    EXPECT_EQ(e.jpg.SaveFile((dir / "big.jpg").string()), 0);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string> { "big.jpg" });
}
