// The icon and cursor reader on icotool's files: the entry the score
// chooses, loaded as icotool extracts it, and damaged files.
#include "picta/codecs/cICOparser.h"
#include "tests/picta/codecs/png/PngTestSupport.h"

#include <gtest/gtest.h>

using namespace png_test;
using picta::c32bppDIB;
using picta::cICOparser;

namespace {

const std::string kCorpus = ICO_CORPUS_DIR;

struct Loaded {
    bool result = false;
    c32bppDIB store;
};

// Loads the entry that best matches the wanted size and depth into the store. The result comes
// back through a parameter, together with the store that the tests inspect.
void load(const Bytes& file, int32_t w, int32_t h, int32_t depth, Loaded& out)
{
    int32_t length = 0;
    out.result = cICOparser().LoadStream(file, w, h, &out.store, 0, length, depth, 0);
}

Bytes extracted(const std::string& name)
{
    Rgba picture;
    // A fatal assertion needs a function returning void, so a failed read is reported here and the
    // comparison in the caller then fails as well.
    EXPECT_TRUE(readWithLibpng(readFile(name), picture)) << name;
    return storeBytes(picture);
}

void put16(Bytes& b, size_t at, uint16_t v)
{
    // Low byte first, as icon files store their numbers.
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

uint32_t get32(const Bytes& b, size_t at)
{
    // Each byte is widened before the shift, so a top byte of 0x80 or more does not run into the
    // sign bit of an int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Where entry i (from 1) of the directory keeps its fields.
size_t directoryEntry(int i)
{
    // The file header takes 6 bytes and each entry 16, so entry 2 starts at 22. Within an entry
    // the tests use offset 0 for the width, 6 for the bit count, 8 for the data size and 12 for
    // the data's file offset.
    return 6 + 16 * size_t(i - 1);
}

TEST(IcoReader, TheScoredEntryLoadsAsIcotoolExtractsIt)
{
    const GdiplusAbsent noGdiplus;
    struct Case {
        const char* file;
        int32_t w, h, depth;
        const char* entry; // icotool's extract of the entry chosen
        int32_t format;
    };
    // Where no entry fits exactly, the score decides: 24 x 24 lies midway between 16 and 32 and
    // takes the larger, 64 x 64 takes the 48 x 48 entry, and depth 24 takes the 32-bit entry over
    // the 8-bit one.
    const Case cases[] = {
        { "sizes.ico", 32, 32, 32, "sizes_2_32x32x32.png", picta::img_IconARGB },
        { "sizes.ico", 16, 16, 32, "sizes_1_16x16x32.png", picta::img_IconARGB },
        { "sizes.ico", 24, 24, 32, "sizes_2_32x32x32.png", picta::img_IconARGB },
        { "sizes.ico", 64, 64, 32, "sizes_3_48x48x32.png", picta::img_IconARGB },
        { "sizes.ico", 32, 32, 8, "sizes_4_32x32x8.png", picta::img_Icon },
        { "sizes.ico", 32, 32, 24, "sizes_2_32x32x32.png", picta::img_IconARGB },
        { "vista.ico", 256, 256, 32, "vista_2_256x256x32.png", picta::img_PNGicon },
        { "vista.ico", 16, 16, 32, "vista_1_16x16x32.png", picta::img_IconARGB },
        { "arrow.cur", 32, 32, 32, "arrow_1_32x32x4.png", picta::img_Cursor },
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.file) + " at " + std::to_string(c.w) + " x "
            + std::to_string(c.h) + " x " + std::to_string(c.depth);
        Loaded l;
        load(readFile(kCorpus + "/" + c.file), c.w, c.h, c.depth, l);
        EXPECT_TRUE(l.result) << name;
        // Fatal, because the checks below read the store's pixels.
        ASSERT_NE(l.store.Handle(), 0u) << name;
        EXPECT_EQ(l.store.ImageType(), c.format) << name;
        EXPECT_TRUE(l.store.Alpha()) << name;
        EXPECT_TRUE(storePixels(l.store) == extracted(kCorpus + "/" + c.file + ".x/" + c.entry)) << name;
    }
}

TEST(IcoReader, ReadsTheDirectoryAlone)
{
    const GdiplusAbsent noGdiplus;
    cICOparser reader;
    const Bytes file = readFile(kCorpus + "/vista.ico");
    int32_t length = 0;
    // A null store asks for the directory without loading a picture; length comes back as the
    // file's size.
    ASSERT_TRUE(reader.LoadStream(file, 0, 0, nullptr, 0, length, 0, 0));
    EXPECT_EQ(length, int32_t(file.size()));
    ASSERT_EQ(reader.IconCount(), 2);
    // One byte cannot hold 256, so the directory writes 0 and the reader must report 256.
    EXPECT_EQ(file[directoryEntry(2)], 0);
    EXPECT_EQ(reader.Width(2), 256);
    EXPECT_EQ(reader.Height(2), 256);
    EXPECT_TRUE(reader.IsIconPNG(2));
    EXPECT_FALSE(reader.IsIconPNG(1));
    EXPECT_EQ(reader.bitDepth(1), 32);
    EXPECT_EQ(reader.bitDepth(2), 32);
}

TEST(IcoReader, DamagedAndOddFiles)
{
    const GdiplusAbsent noGdiplus;
    const Bytes sizes = readFile(kCorpus + "/sizes.ico");
    const Bytes arrow = readFile(kCorpus + "/arrow.cur");
    const auto offsetOf = [](const Bytes& f, int i) { return size_t(get32(f, directoryEntry(i) + 12)); };

    // A header without a bit count takes the directory's; the caller's bytes
    // stay as they came.
    Bytes noHeaderDepth = sizes;
    // Offset 14 of the bitmap header is its bit count. Entry 4 is the 8-bit one, so the reader has
    // to find 8 in the directory.
    put16(noHeaderDepth, offsetOf(sizes, 4) + 14, 0);
    const Bytes before = noHeaderDepth;
    Loaded l;
    load(noHeaderDepth, 32, 32, 8, l);
    EXPECT_TRUE(l.result);
    EXPECT_TRUE(noHeaderDepth == before);
    EXPECT_TRUE(storePixels(l.store) == extracted(kCorpus + "/sizes.ico.x/sizes_4_32x32x8.png"));

    // A 32-bit entry whose alpha bytes are all 0 is fully transparent; its
    // mask is not used.
    Bytes clear = sizes;
    // The pixels follow the 40-byte header directly, since a 32-bit entry has no colour table; the
    // alpha is the fourth byte of each pixel.
    const size_t pixels = offsetOf(sizes, 1) + 40;
    for (size_t i = 0; i < 16 * 16; ++i)
        clear[pixels + i * 4 + 3] = 0;
    Loaded c;
    load(clear, 16, 16, 32, c);
    ASSERT_NE(c.store.Handle(), 0u);
    EXPECT_TRUE(c.store.Alpha());
    const Bytes clearPixels = storePixels(c.store);
    EXPECT_TRUE(std::all_of(clearPixels.begin(), clearPixels.end(), [](uint8_t b) { return b == 0; }));

    struct Rejected {
        const char* name;
        Bytes file;
    };
    std::vector<Rejected> rejected;
    Bytes noDepth = arrow;
    // With both counts at 0 there is no depth to fall back on, unlike the case above.
    put16(noDepth, directoryEntry(1) + 6, 0);
    put16(noDepth, offsetOf(arrow, 1) + 14, 0);
    rejected.push_back({ "bit count 0 in the directory and the header", noDepth });
    Bytes outside = sizes;
    // Only 10 bytes remain after this offset. The request below matches entry 2, so damage to
    // entry 3 rejects the whole file even though another entry would be chosen.
    const uint32_t beyond = uint32_t(sizes.size()) - 10;
    for (int k = 0; k < 4; ++k)
        outside[directoryEntry(3) + 12 + size_t(k)] = uint8_t(beyond >> (8 * k));
    rejected.push_back({ "an entry's bytes past the end of the file", outside });
    Bytes shortEntry = sizes;
    // A 32 x 32 entry at 32 bits needs 40 + 4096 + 128 = 4264 bytes for header, pixels and mask.
    // One that just fits drops to 4064.
    const uint32_t shorter = get32(sizes, directoryEntry(2) + 8) - 200;
    for (int k = 0; k < 4; ++k)
        shortEntry[directoryEntry(2) + 8 + size_t(k)] = uint8_t(shorter >> (8 * k));
    rejected.push_back({ "pixels and mask do not fit the entry's bytes", shortEntry });
    Bytes type3 = sizes;
    // Offset 2 holds the file type, where 1 is an icon and 2 a cursor.
    type3[2] = 3;
    rejected.push_back({ "type 3", type3 });
    // Entry 2 covers bytes 22 to 37, so 30 bytes end in the middle of it.
    rejected.push_back({ "cut inside the directory", Bytes(sizes.begin(), sizes.begin() + 30) });
    for (const auto& r : rejected) {
        Loaded x;
        load(r.file, 32, 32, 32, x);
        EXPECT_FALSE(x.result) << r.name;
        // A rejected file must also leave the store without a bitmap.
        EXPECT_EQ(x.store.Handle(), 0u) << r.name;
    }
}

} // namespace
