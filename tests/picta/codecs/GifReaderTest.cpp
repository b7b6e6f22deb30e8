/*
 * Checks the first image that a GIF parser puts into a 32-bit store, against PIL's decoding of the
 * same file or against pixels known in advance. gifbuild makes small files from text, a PIL script
 * writes longer code streams, and a tiny file spelled out in bytes is altered to provoke refusals.
 * For the comparison with PIL both sides become top-down straight RGBA bytes. The makers leave
 * their picture as out.gif in the temporary directory and the PIL reader opens that same name, so
 * the file must be made first.
 */
#include "picta/codecs/cGIFparser.h"
#include "picta/image/c32bppDIB.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace picta;
using capsilo::test::readFile;
using capsilo::test::runCommand;
using capsilo::test::TempDir;
using capsilo::test::writeFile;

ByteArray bytesOf(const std::string& s)
{
    return ByteArray(s.begin(), s.end());
}

// A GIF made by gifbuild from its text description.
ByteArray gifbuild(const TempDir& dir, const std::string& description)
{
    writeFile(dir / "in.txt", description);
    int status = -1;
    runCommand("gifbuild " + (dir / "in.txt").string() + " > " + (dir / "out.gif").string(), &status);
    EXPECT_EQ(status, 0);
    return bytesOf(readFile(dir / "out.gif"));
}

// PIL's first frame, cut to the first image's own rectangle, as RGBA bytes.
ByteArray pilFirstFrame(const TempDir& dir)
{
    // PIL paints the frame on the whole screen, while the store holds just the image. The box
    // comes from the tile list, which must be read before convert loads the picture and empties
    // it: left 3, top 2 and 4 x 3 pixels give (3, 2, 7, 5).
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "box = im.tile[0][1]\n"
                               "sys.stdout.write(im.convert('RGBA').crop(box).tobytes().hex())\n";
    writeFile(dir / "first.py", script);
    int status = -1;
    const std::string hex = runCommand(
        "/usr/bin/python3 " + (dir / "first.py").string() + " " + (dir / "out.gif").string(), &status);
    EXPECT_EQ(status, 0);
    ByteArray rgba;
    // Two digits make a byte; with the bound written as i + 1, empty output ends the loop at once
    // instead of wrapping below zero.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        rgba.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return rgba;
}

// The store's pixels top-down as straight RGBA, transparent pixels all 0.
ByteArray storeRgba(const c32bppDIB& store)
{
    ByteArray rgba;
    for (int32_t y = 0; y < store.Height(); ++y) {
        for (int32_t x = 0; x < store.Width(); ++x) {
            int32_t alpha = 0;
            const int32_t c = store.GetPixel(x, y, alpha, false);
            // The colour has red in its low byte: 0x3C3228 goes out as 40, 50, 60, the order PIL
            // uses.
            rgba.insert(rgba.end(), { uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(alpha) });
        }
    }
    return rgba;
}

// PIL keeps the palette colour under a transparent pixel and the store does not, so 255, 0, 0, 0
// becomes four zeros before the comparison. The length must be a multiple of 4.
ByteArray withoutHiddenColours(ByteArray rgba)
{
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i + 3] == 0)
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
    return rgba;
}

// Colours 0 and 3 are the same red. With index 0 transparent, index 3 must stay opaque, which
// fails if transparency is decided by colour. The screen is larger than the 4 x 3 images, so a
// store of the screen's size would be noticed.
const char* const kScreen = "screen width 9\nscreen height 6\nscreen colors 4\nscreen background 0\n"
                            "pixel aspect byte 0\n"
                            "screen map\n rgb 255 000 000 is 0\n rgb 000 255 000 is 1\n"
                            " rgb 000 000 255 is 2\n rgb 255 000 000 is 3\nend\n";
const char* const kExtensions = "netscape loop 0\ncomment\nmade for a test\nend\n";
// No colour here occurs in the screen map, so reading the wrong table shows.
const char* const kLocalMap = "image map\n rgb 010 020 030 is 0\n rgb 040 050 060 is 1\n"
                              " rgb 070 080 090 is 2\n rgb 100 110 120 is 3\nend\n";
const char* const kBits = "image bits 4 by 3\n0123\n3210\n1133\n";

// Without transparency the block is still written, just without an index, so its mere presence
// must not make the image transparent.
std::string control(bool transparent)
{
    return std::string("graphics control\n disposal mode 0\n user input flag off\n delay 10\n")
        + (transparent ? " transparent index 0\n" : "") + "end\n";
}

struct GifCase {
    const char* name;
    std::string description;
    bool alpha;
    int32_t width;
    int32_t height;
};

class GifReaderTest : public testing::TestWithParam<GifCase> { };

TEST_P(GifReaderTest, FirstImageEqualsPil)
{
    const GifCase& c = GetParam();
    TempDir dir;
    const ByteArray gif = gifbuild(dir, c.description);
    c32bppDIB store;
    ASSERT_TRUE(cGIFparser().LoadStream(gif, store, 0, int32_t(gif.size())));
    ASSERT_NE(store.Handle(), 0u);
    EXPECT_EQ(store.ImageType(), img_GIF);
    EXPECT_EQ(store.Alpha(), c.alpha);
    EXPECT_EQ(store.Width(), c.width);
    EXPECT_EQ(store.Height(), c.height);
    EXPECT_EQ(storeRgba(store), withoutHiddenColours(pilFirstFrame(dir)));
}

// Left 5, top 3 with 4 x 3 pixels ends at 9, 6, the very corner of the screen. The names become
// test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gifbuild, GifReaderTest,
    testing::Values(GifCase { "extensions_then_transparent_index_with_duplicate_colours",
                        std::string(kScreen) + kExtensions + control(true)
                            + "image # 1\nimage left 0\nimage top 0\n" + kBits,
                        true, 4, 3 },
        GifCase { "control_without_transparency_is_opaque",
            std::string(kScreen) + kExtensions + control(false) + "image # 1\nimage left 0\nimage top 0\n"
                + kBits,
            false, 4, 3 },
        GifCase { "offset_image_with_local_table_keeps_its_own_size",
            std::string(kScreen) + control(true) + "image # 1\nimage left 3\nimage top 2\n" + kLocalMap
                + kBits,
            true, 4, 3 },
        GifCase { "offset_opaque_image_with_local_table",
            std::string(kScreen) + "image # 1\nimage left 5\nimage top 3\n" + kLocalMap + kBits, false, 4,
            3 }),
    [](const testing::TestParamInfo<GifCase>& info) { return info.param.name; });

// Codes of every width up to 12 bits, a full table and the clears after it,
// long strings and the four passes of an interlaced image, as PIL writes them.
TEST(GifReader, CodeStreamsOfPilEqualPil)
{
    TempDir dir;
    const std::string make
        = "import random, sys\n"
          "from PIL import Image\n"
          "random.seed(7)\n"
          "w, h, colours, interlace = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), "
          "sys.argv[4] == '1'\n"
          "im = Image.new('P', (w, h))\n"
          "im.putpalette([random.randrange(256) for i in range(768)])\n"
          "im.putdata([random.randrange(colours) if colours > 1 else 0 for i in range(w * h)])\n"
          "im.save(sys.argv[5], interlace=interlace, optimize=False)\n";
    writeFile(dir / "make.py", make);
    // Width, height, colours, interlace. 97 x 61 random pixels of 256 colours fill the code table,
    // while a single colour builds ever longer strings.
    for (const char* args : { "97 61 256 1", "97 61 256 0", "300 200 1 0", "5 3 2 1", "33 1 16 1" }) {
        int status = -1;
        runCommand(
            "/usr/bin/python3 " + (dir / "make.py").string() + " " + args + " " + (dir / "out.gif").string(),
            &status);
        ASSERT_EQ(status, 0) << args;
        const ByteArray gif = bytesOf(readFile(dir / "out.gif"));
        c32bppDIB store;
        ASSERT_TRUE(cGIFparser().LoadStream(gif, store, 0, int32_t(gif.size()))) << args;
        ASSERT_NE(store.Handle(), 0u) << args;
        EXPECT_EQ(storeRgba(store), pilFirstFrame(dir)) << args;
    }
}

// GIF89a, 2 x 1, a global table of two colours, one image of indices 1, 0.
ByteArray tinyGif()
{
    // The tests below edit by offset: 10 holds the flags, 13 to 18 the colours, 19 the image mark,
    // 24 to 27 width and height with the low byte first, 29 the code size and 30 to 33 the data
    // blocks.
    return { 'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 10, 20, 30, 40, 50, 60, 0x2C, 0, 0, 0, 0,
        2, 0, 1, 0, 0, 2, 2, 0x0C, 0x0A, 0, 0x3B };
}

TEST(GifReader, SignatureInAnyCaseIsAccepted)
{
    ByteArray gif = tinyGif();
    const char* mixed = "gIf89A";
    std::copy(mixed, mixed + 6, gif.begin());
    c32bppDIB store;
    ASSERT_TRUE(cGIFparser().LoadStream(gif, store, 0, int32_t(gif.size())));
    int32_t alpha = 0;
    EXPECT_EQ(store.GetPixel(0, 0, alpha), 0x3C3228);
    EXPECT_EQ(store.GetPixel(1, 0, alpha), 0x1E140A);
    EXPECT_EQ(alpha, 255);
}

TEST(GifReader, RefusalsAndDamage)
{
    // Result and store are separate answers. Some refusals keep the old picture and others clear
    // it; a block cut short returns true yet leaves no picture, so a caller needs Handle() as
    // well.
    struct Case {
        const char* name;
        ByteArray bytes;
        bool result;
        bool kept; // the store keeps its picture
    };
    ByteArray noTable = tinyGif();
    noTable[10] = 0; // no global table; the image has none either
    noTable.erase(noTable.begin() + 13, noTable.begin() + 19);
    ByteArray trailerFirst = tinyGif();
    trailerFirst[19] = 0x3B;
    ByteArray inBlock = tinyGif();
    // Byte 30, the block's length of 2, is the last one kept; both data bytes are gone.
    inBlock.resize(31); // ends inside the image data
    ByteArray notGif = tinyGif();
    notGif[3] = '7';
    notGif[4] = '7';
    // Two pixels of data for an image of 2000 x 2000.
    ByteArray shortData = tinyGif();
    // 0x07D0 is 2000, low byte first.
    shortData[24] = shortData[26] = 0xD0;
    shortData[25] = shortData[27] = 0x07;
    ByteArray wideCodes = tinyGif();
    // The first codes are one bit wider than this size, so 12 asks for 13 bits.
    wideCodes[29] = 12;
    ByteArray noCodes = shortData;
    // Takes out the length and both data bytes, so the closing zero comes first and the data is
    // empty.
    noCodes.erase(noCodes.begin() + 30, noCodes.begin() + 33);
    for (const Case& c : { Case { "no colour table", noTable, false, true },
             Case { "trailer first", trailerFirst, false, true },
             Case { "ends inside a block", inBlock, true, false },
             Case { "other signature", notGif, false, true },
             Case { "data ends before the last row", shortData, false, false },
             Case { "codes wider than 12 bits", wideCodes, false, true },
             Case { "no data at all", noCodes, false, true } }) {
        c32bppDIB store;
        // Gives the store a picture to lose, so that keeping and clearing can be told apart.
        ASSERT_TRUE(store.InitializeDIB(1, 1));
        const bool result = cGIFparser().LoadStream(c.bytes, store, 0, int32_t(c.bytes.size()));
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(store.Handle() != 0, c.kept) << c.name;
    }
}

TEST(GifReader, ReadsOnlyItsRangeOfTheArray)
{
    ByteArray padded(5, 0xEE);
    const ByteArray gif = tinyGif();
    padded.insert(padded.end(), gif.begin(), gif.end());
    padded.insert(padded.end(), 7, 0xEE);
    c32bppDIB store;
    ASSERT_TRUE(cGIFparser().LoadStream(padded, store, 5, int32_t(gif.size())));
    EXPECT_EQ(store.Width(), 2);
    // From offset 5, a count of 47 would end at 52, past the 47 bytes of the array, so the range
    // is refused.
    EXPECT_FALSE(cGIFparser().LoadStream(padded, store, 5, int32_t(padded.size())));
}

} // namespace
