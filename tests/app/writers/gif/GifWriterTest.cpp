/*
 * Writes small 8-bit pictures as GIF files into a temporary folder, takes the bytes apart again
 * and compares header, colour table, LZW codes, sub-blocks and pixels with values worked out by
 * hand. Indexed builds the picture and its palette, its write() calls ModGifWriter::WriteGif and
 * returns the parsed file, and the fixture gives each test a folder of its own. The last three
 * tests pass bad arguments or paths, or limit the file size, and ask for the right error number
 * with older files untouched. Several tests count the folder's entries at the end, so an extra
 * file put there has to be removed or counted.
 */
#include "GifTestSupport.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <csignal>
#include <numeric>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace gif_test;
namespace fs = std::filesystem;

namespace {

// An 8-bit picture with index(x, y) and a palette of n grey entries.
struct Indexed {
    cDib1 dib;
    cPal8bpp palette;

    // index is called once for each pixel, row by row, and its result is cut to a byte. n may go
    // up to 256: entry i has the level 255 - i, which would wrap beyond that.
    Indexed(int w, int h, int n, const std::function<int(int, int)>& index)
    {
        dib.Create(w, h, 8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dib.scanline(y)[x] = static_cast<uint8_t>(index(x, y));
        // Four bytes per entry, of which the fourth stays 0. The three colour bytes are equal, so
        // their order does not matter here.
        std::vector<uint8_t> table(static_cast<size_t>(n) * 4);
        // Levels fall while indices rise, so an entry is not easily confused with its index: entry
        // 0 is 255, entry 3 is 252 and the last of n is 256 - n.
        for (int i = 0; i < n; ++i)
            table[static_cast<size_t>(i) * 4] = table[static_cast<size_t>(i) * 4 + 1]
                = table[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(255 - i);
        palette.SetPalette(table);
    }

    // A transparent index of -1 means none. A false result is recorded but does not stop the
    // function, so the file is parsed anyway; an error raised by WriteGif passes through to the
    // caller. Each call replaces the file at path, which lets a test write many variants to one
    // name.
    GifFile write(const fs::path& path, bool interlaced = false, int16_t transparent = -1,
        const std::string& comment = {}) const
    {
        EXPECT_TRUE(ModGifWriter::WriteGif(path.string(), dib, palette, transparent, interlaced, comment));
        return parseGif(bytesOf(path));
    }
};

// Google Test builds a new fixture for each test, so the folder starts empty and the entry counts
// hold. dir must stay declared before file, whose initialiser uses it.
class GifWriter : public ::testing::Test {
protected:
    capsilo::test::TempDir dir;
    fs::path file = dir / "shot.gif";
};

TEST_F(GifWriter, TwoColoursGiveTheSmallestLayout)
{
    const Indexed pic(3, 2, 2, [](int x, int y) { return (x + y) % 2; });
    const GifFile g = pic.write(file);
    const auto bytes = bytesOf(file);
    EXPECT_EQ(g.signature, "GIF87a");
    // Bytes 6 to 12 are the logical screen: width 3 and height 2 with the low byte first, the
    // flags 0xF0 for a global table of 2 entries, then background and aspect 0.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6, bytes.begin() + 13),
        (std::vector<uint8_t> { 3, 0, 2, 0, 0xF0, 0, 0 }));
    EXPECT_EQ(g.colourTable, (std::vector<uint8_t> { 255, 255, 255, 254, 254, 254 }));
    EXPECT_TRUE(g.extensionBytes.empty());
    // The 6 table bytes end at 18, so the image descriptor starts at 19. Its flags are 0, meaning
    // no local table and no interlacing. The byte after it is the LZW minimum code size, which is
    // 2 even though one bit would hold both indices.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 19, bytes.begin() + 30),
        (std::vector<uint8_t> { 0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0x00, 2 }));
    ASSERT_GE(g.codes.size(), 3u);
    // With a minimum size of 2 the clear code is 4, the end code 5, and codes start 3 bits wide.
    // The stream opens with a clear and closes with the end code.
    EXPECT_EQ(g.codes.front().value, 4);
    EXPECT_EQ(g.codes.front().width, 3);
    EXPECT_EQ(g.codes.back().value, 5);
    EXPECT_EQ(g.pixels, (std::vector<uint8_t> { 0, 1, 0, 1, 0, 1 }));
    EXPECT_EQ(g.trailerOffset + 1, bytes.size());
}

TEST_F(GifWriter, ColourTableSizes)
{
    struct Case {
        const char* name;
        int entries;
        uint8_t flags;
        int minCodeSize;
    };
    // The low three flag bits s stand for 2 << s table entries: 17 colours do not fit the 16 of s
    // = 3, so s is 4 and the table has 32. The code size is s + 1, but at least 2. The last two
    // cases use just the indices 0 to 24, so the table follows the palette and not the indices in
    // the picture.
    for (const Case& c :
        { Case { "one colour is padded to two", 1, 0xF0, 2 }, Case { "three colours", 3, 0xF1, 2 },
            Case { "sixteen colours", 16, 0xF3, 4 }, Case { "seventeen colours", 17, 0xF4, 5 },
            Case { "the browser cube", 216, 0xF7, 8 }, Case { "256 colours", 256, 0xF7, 8 } }) {
        const Indexed pic(5, 5, c.entries, [&](int x, int y) { return (x * 5 + y) % c.entries; });
        const GifFile g = pic.write(file);
        EXPECT_EQ(g.screenFlags, c.flags) << c.name;
        EXPECT_EQ(g.imageFlags, c.flags & 7) << c.name;
        EXPECT_EQ(g.minCodeSize, c.minCodeSize) << c.name;
        const size_t tableEntries = size_t { 2 } << (c.flags & 7);
        ASSERT_EQ(g.colourTable.size(), 3 * tableEntries) << c.name;
        EXPECT_EQ(g.colourTable[3 * (c.entries - 1)], 256 - c.entries) << c.name;
        for (size_t i = static_cast<size_t>(c.entries) * 3; i < g.colourTable.size(); ++i)
            ASSERT_EQ(g.colourTable[i], 0) << c.name << ": unused entries are black";
        EXPECT_EQ(g.pixels.size(), 25u) << c.name;
        EXPECT_EQ(g.pixels[7], (2 * 5 + 1) % c.entries) << c.name; // x 2, y 1
    }
}

TEST_F(GifWriter, InterlacingNeedsMoreThanFourRows)
{
    // Heights 4 and 5 lie on either side of the limit; 9 and 17 put a second and a third row into
    // the first pass, which takes every eighth row.
    for (const int h : { 1, 4, 5, 9, 17 }) {
        // One column whose index is the row number, so the decoded pixels spell out the order in
        // which the rows were stored.
        const Indexed pic(1, h, 256, [](int, int y) { return y; });
        const GifFile plain = pic.write(file, false);
        const GifFile laced = pic.write(file, true);
        std::vector<int> rows(static_cast<size_t>(h));
        std::iota(rows.begin(), rows.end(), 0);
        EXPECT_EQ(std::vector<int>(plain.pixels.begin(), plain.pixels.end()), rows) << h;
        // With four rows or fewer the request is ignored: the rows stay in order and the interlace
        // bit 0x40 stays clear.
        if (h > 4)
            rows = interlacedRows(h);
        EXPECT_EQ(std::vector<int>(laced.pixels.begin(), laced.pixels.end()), rows) << h;
        EXPECT_EQ(laced.imageFlags & 0x40, h > 4 ? 0x40 : 0) << h;
        EXPECT_EQ(plain.imageFlags & 0x40, 0) << h;
    }
    // Checks the helper itself: pass one takes row 0, pass two row 4, pass three row 2, and pass
    // four rows 1 and 3.
    EXPECT_EQ(interlacedRows(5), (std::vector<int> { 0, 4, 2, 1, 3 }));
}

TEST_F(GifWriter, ExtensionsMakeItVersion89a)
{
    const Indexed pic(4, 4, 4, [](int x, int) { return x; });
    // Index 0 is a valid transparent colour and must not be taken for none.
    GifFile g = pic.write(file, false, 0);
    EXPECT_EQ(g.signature, "GIF89a");
    // The control block has 4 data bytes: 0x01 says that a transparent index is present, two bytes
    // are the delay, then comes the index. A 0 closes the block.
    EXPECT_EQ(g.extensionBytes, (std::vector<uint8_t> { 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00 }));

    // ü and ß come out as the single bytes 0xFC and 0xDF, so the length is 5. The comment comes
    // first and the control block after it, next to the image it applies to.
    g = pic.write(file, false, 3, "Grüße");
    EXPECT_EQ(g.signature, "GIF89a");
    EXPECT_EQ(g.extensionBytes,
        (std::vector<uint8_t> { 0x21, 0xFE, 5, 'G', 'r', 0xFC, 0xDF, 'e', 0, 0x21, 0xF9, 4, 1, 0, 0, 3, 0 }));

    // 255 characters is the longest comment, as the length of a sub-block is one byte. There is no
    // second extension, because -1 asks for no transparency.
    g = pic.write(file, false, -1, std::string(255, 'x'));
    ASSERT_EQ(g.extensions.size(), 1u);
    EXPECT_EQ(g.extensions[0].size(), 256u);
    // -7 counts as none just as -1 does, so no extension is written and the version stays 87a.
    EXPECT_EQ(pic.write(file, false, -7).signature, "GIF87a");
}

TEST_F(GifWriter, FullCodeTableIsClearedAtTheSameWidth)
{
    // Noise fills the 4096 codes many times over.
    uint32_t seed = 12345;
    // Bits 16 to 23 are taken because the low bits of such a generator repeat after a short
    // period, and repeats would let LZW form long strings and fill its table more slowly.
    const Indexed pic(200, 200, 256, [&](int, int) {
        seed = seed * 1103515245 + 12345;
        return int(seed >> 16) & 0xFF;
    });
    const GifFile g = pic.write(file);
    int clears = 0;
    int codesSinceClear = 0;
    // Walks the codes and counts those between two clears. For 8-bit indices 256 is the clear code
    // and 257 ends the stream, so 258 is the first free entry.
    for (size_t i = 0; i < g.codes.size(); ++i) {
        if (g.codes[i].value != 256) {
            ++codesSinceClear;
            continue;
        }
        // The clear at position 0 only opens the stream; no full table lies before it.
        if (i > 0) {
            ++clears;
            // The clear is still written with 12 bits, the width in force when the table filled
            // up; GIF has no 13-bit codes.
            EXPECT_EQ(g.codes[i].width, 12);
            EXPECT_EQ(g.codes[i + 1].width, 9) << "widths start again";
            // One code for each entry 258 .. 4095, and the one that found the table full.
            EXPECT_EQ(codesSinceClear, 4096 - 258 + 1);
        }
        codesSinceClear = 0;
    }
    EXPECT_GE(clears, 3);
    EXPECT_EQ(g.pixels, indicesOf(pic.dib));

    // Each sub-block but the last holds 254 bytes, one less than the format permits. The last
    // takes the remainder and must not be empty, since a length of 0 ends the data.
    for (size_t i = 0; i + 1 < g.subBlockSizes.size(); ++i)
        ASSERT_EQ(g.subBlockSizes[i], 254) << "sub-block " << i;
    EXPECT_GE(g.subBlockSizes.back(), 1);
    EXPECT_LE(g.subBlockSizes.back(), 254);
}

TEST_F(GifWriter, LongerOldFileIsReplacedWhole)
{
    // The old file is far longer than the new one, so leftover bytes would show in the size and in
    // the last byte, which has to be the trailer 0x3B.
    capsilo::test::writeFile(file, std::string(100000, 'z'));
    const Indexed pic(2, 2, 2, [](int x, int) { return x; });
    pic.write(file);
    const auto bytes = bytesOf(file);
    EXPECT_LT(bytes.size(), 100u);
    EXPECT_EQ(bytes.back(), 0x3B);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator {}), 1);
}

TEST_F(GifWriter, RefusedArgumentsWriteNothing)
{
    capsilo::test::writeFile(file, "old");
    const Indexed pic(3, 3, 4, [](int, int) { return 1; });
    cDib1 empty, wide, truecolour;
    wide.Create(32768, 1, 8);
    truecolour.Create(3, 3, 32);
    cPal8bpp none;
    none.Initialize(0);
    cPal8bpp tooMany;
    tooMany.Initialize(0);
    tooMany.Entries(257);
    using namespace platform::core;
    // The references point to pic and the locals above, which have to outlive the array.
    struct Case {
        const char* name;
        const cDib1& dib;
        const cPal8bpp& palette;
        int16_t transparent;
        std::string comment;
        int error;
    };
    const Case cases[] = {
        { "transparent index above 255", pic.dib, pic.palette, 256, "", vbErrOverflow },
        { "comment above 255 characters", pic.dib, pic.palette, -1, std::string(256, 'c'), vbErrOverflow },
        { "picture wider than 32767", wide, pic.palette, -1, "", vbErrOverflow },
        { "palette above 256 entries", pic.dib, tooMany, -1, "", vbErrOverflow },
        { "palette without entries", pic.dib, none, -1, "", vbErrInvalidCall },
        { "empty picture", empty, pic.palette, -1, "", vbErrInvalidCall },
        { "picture of 32 bits", truecolour, pic.palette, -1, "", vbErrInvalidCall },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raisedNumber([&] {
            ModGifWriter::WriteGif(file.string(), c.dib, c.palette, c.transparent, false, c.comment);
        }),
            c.error)
            << c.name;
        // The refusal has to come before the target is touched, or the old bytes would be gone.
        EXPECT_EQ(capsilo::test::readFile(file), "old") << c.name;
    }
}

TEST_F(GifWriter, FileSystemFailuresAreRaisedAndLeaveNoFile)
{
    const Indexed pic(3, 3, 4, [](int, int) { return 2; });
    using namespace platform::core;
    EXPECT_EQ(raisedNumber([&] {
        ModGifWriter::WriteGif(
            (dir / "no such folder" / "x.gif").string(), pic.dib, pic.palette, -1, true, "");
    }),
        vbErrPathNotFound);

    fs::create_directory(dir / "folder.gif");
    // A folder stands where the file should go. This has another error number than the missing
    // folder above, and the folder must survive.
    EXPECT_EQ(raisedNumber([&] {
        ModGifWriter::WriteGif((dir / "folder.gif").string(), pic.dib, pic.palette, -1, true, "");
    }),
        vbErrPathFileAccess);
    EXPECT_TRUE(fs::is_directory(dir / "folder.gif"));

    // A read-only file refuses replacement and keeps its bytes.
    capsilo::test::writeFile(dir / "locked.gif", "old picture");
    ::chmod((dir / "locked.gif").c_str(), 0444);
    // On POSIX systems a rename over a file asks for rights on the folder, not on the file, so a
    // plain replacement could succeed here. The refusal is expected for root too, as this check
    // stands outside the user test below.
    EXPECT_EQ(raisedNumber([&] {
        ModGifWriter::WriteGif((dir / "locked.gif").string(), pic.dib, pic.palette, -1, true, "");
    }),
        vbErrPermissionDenied);
    EXPECT_EQ(capsilo::test::readFile(dir / "locked.gif"), "old picture");
    fs::remove(dir / "locked.gif");

    // Root is not bound by folder modes, so this refusal can be tested only as another user. Mode
    // 0500 lets the folder be read and entered, but nothing can be created in it.
    if (::geteuid() != 0) {
        const fs::path locked = dir / "locked";
        fs::create_directory(locked);
        ::chmod(locked.c_str(), 0500);
        EXPECT_EQ(raisedNumber([&] {
            ModGifWriter::WriteGif((locked / "x.gif").string(), pic.dib, pic.palette, -1, true, "");
        }),
            vbErrPermissionDenied);
        ::chmod(locked.c_str(), 0700);
        // fs::remove throws for a folder that is not empty, so a file left inside would fail the
        // test here.
        fs::remove(locked);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator {}), 1)
        << "nothing but the folder";
}

TEST_F(GifWriter, WriteFailingHalfwayKeepsTheOldFile)
{
    // A file size limit makes the writes fail after the first 4 KB.
    uint32_t seed = 7;
    // 90000 pixels of noise make far more than 4096 bytes, so the limit is met in the middle of
    // the data.
    const Indexed pic(300, 300, 256, [&](int, int) {
        seed = seed * 1103515245 + 12345;
        return int(seed >> 16) & 0xFF;
    });
    capsilo::test::writeFile(file, "old picture");
    // Exceeding the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error code instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops. The hard limit stays, so the process may raise the soft one again
    // without privileges.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // raisedNumber holds the error back, so the restoring lines below are reached. The result is
    // checked after them because the limit covers the whole process, including a test log written
    // to a file.
    const int error = raisedNumber([&] { pic.write(file); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, platform::core::vbErrDiskFull);
    EXPECT_EQ(capsilo::test::readFile(file), "old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator {}), 1)
        << "no temporary file is left";
}

} // namespace
