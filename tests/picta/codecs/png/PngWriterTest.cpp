// The own PNG writer: the form it chooses, what pngcheck and libpng say of
// its files, and our reader reading them back. Each file stays in the build
// tree (tests/picta/png-writer/) to be looked at.
#include "PngTestSupport.h"
#include "picta/codecs/PngFormat.h"
#include "picta/codecs/cPNGparser.h"
#include "picta/codecs/cPNGwriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace png_test;
using picta::c32bppDIB;

namespace {

using WrittenPixel = std::array<uint8_t, 4>; // blue, green, red, alpha; premultiplied

// pixels holds width * height entries, which fillStore copies as one block and the tests index by
// row; picture() builds it that way.
struct Picture {
    int32_t width;
    int32_t height;
    std::vector<WrittenPixel> pixels; // store order: bottom row first
};

// Calls f once for each index in store order, so index 0 is the left pixel of the bottom row: in a
// 4 by 2 picture 4 to 7 form the top row, the first one in the file.
Picture picture(int32_t w, int32_t h, const std::function<WrittenPixel(int32_t)>& f)
{
    Picture p { w, h, {} };
    for (int32_t i = 0; i < w * h; ++i)
        p.pixels.push_back(f(i));
    return p;
}

// The store must have its size before BitsPointer is written. Without alpha the fourth byte of a
// pixel does not count, and the test below then expects 255 everywhere. A failed ASSERT leaves
// only this helper, not the calling test.
void fillStore(c32bppDIB& store, const Picture& p, bool alpha)
{
    ASSERT_TRUE(store.InitializeDIB(p.width, p.height));
    std::memcpy(store.BitsPointer(), p.pixels.data(), p.pixels.size() * 4);
    store.SetAlpha(alpha);
}

// Splits a file into its chunks by type. The map keeps only the last chunk of a type, but order
// lists each one, so a second IDAT would still show there.
std::map<std::string, Bytes> chunksOf(const Bytes& file, std::vector<std::string>& order)
{
    std::map<std::string, Bytes> chunks;
    // The 8 signature bytes are skipped; 12 is the least a chunk takes: length, type and CRC of 4
    // bytes each around no data.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = picta::pngRead32(&file[at]);
        const std::string type(file.begin() + ptrdiff_t(at + 4), file.begin() + ptrdiff_t(at + 8));
        order.push_back(type);
        chunks[type] = Bytes(file.begin() + ptrdiff_t(at + 8), file.begin() + ptrdiff_t(at + 8 + length));
        // The length field counts the data alone. IHDR has 13 bytes, so the walk goes from 8 to
        // 33.
        at += 12 + length;
    }
    return chunks;
}

// Takes red, green, blue and stores blue first. At alpha 255 premultiplied and straight values are
// the same, so nothing is scaled.
WrittenPixel opaqueColour(int r, int g, int b)
{
    return { uint8_t(b), uint8_t(g), uint8_t(r), 255 };
}

const WrittenPixel kNoPixel { 0, 0, 0, 0 };

// colourType is the PNG number: 0 grey, 2 truecolour, 3 palette, 6 truecolour with alpha. An empty
// plte leaves the palette's content unchecked, while an empty trns demands that the chunk is
// absent.
struct WriterCase {
    const char* file;
    Picture picture;
    bool alpha;
    int colourType;
    Bytes plte; // expected when not empty
    Bytes trns; // expected; empty: no tRNS chunk
};

// Each case sits on one side of a choice between the forms, such as 256 against 257 distinct
// values, or full transparency against a single partly transparent pixel.
std::vector<WriterCase> writerCases()
{
    // 300 opaque colours that use every blue value, black among them.
    const auto manyColours = [](int32_t i) {
        // Green and blue together differ for each i below 300, so the colours are distinct and too
        // many for a palette. The last 100 of the 400 pixels are transparent. Colour 1, 1, 1 stays
        // free: green and blue are both 1 only at i = 257, where red is 6.
        return i < 300 ? opaqueColour(i % 3 == 0 ? 0 : i % 251, i / 256, i % 256) : kNoPixel;
    };
    return {
        { "palette-opaque",
            picture(3, 2,
                [](int32_t i) {
                    // Both rows repeat the same three colours, so six pixels need three palette
                    // entries.
                    return std::array { opaqueColour(0, 0, 0), opaqueColour(255, 0, 0),
                        opaqueColour(255, 255, 255) }[size_t(i % 3)];
                }),
            false, 3, { 0, 0, 0, 255, 0, 0, 255, 255, 255 }, {} },
        { "palette-transparent-first",
            picture(4, 2,
                [](int32_t i) {
                    // The transparent entry comes first in the palette, so tRNS needs one byte;
                    // PNG treats entries beyond the end of tRNS as opaque.
                    return std::array { kNoPixel, opaqueColour(0, 0, 0), opaqueColour(255, 0, 0),
                        opaqueColour(255, 255, 255) }[size_t(i % 4)];
                }),
            true, 3, { 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0 }, { 0 } },
        { "grey-opaque",
            picture(
                2, 2, [](int32_t i) { return i % 2 ? opaqueColour(7, 7, 7) : opaqueColour(200, 200, 200); }),
            false, 0, {}, {} },
        { "grey-key-after-used-levels",
            picture(3, 1,
                [](int32_t i) {
                    // Levels 0 and 1 are taken by visible pixels, so the transparent one becomes
                    // level 2, which tRNS holds as the 16-bit sample 0, 2.
                    return std::array { opaqueColour(0, 0, 0), opaqueColour(1, 1, 1), kNoPixel }[size_t(i)];
                }),
            true, 0, {}, { 0, 2 } },
        { "palette-256-values", picture(16, 16, [](int32_t i) { return opaqueColour(i, 255 - i, 3); }), false,
            3, {}, {} },
        { "truecolour-257-values",
            picture(257, 1, [](int32_t i) { return opaqueColour(i % 256, i / 256, 9); }), false, 2, {}, {} },
        { "truecolour-key",
            picture(
                20, 20, [](int32_t i) { return i < 300 ? opaqueColour(i % 256, i / 256, i % 5) : kNoPixel; }),
            true, 2, {}, { 0, 5, 0, 5, 0, 5 } },
        { "truecolour-alpha",
            picture(20, 20,
                [](int32_t i) {
                    // One pixel of alpha 128 is enough to rule out a colour key, which can only
                    // make a pixel fully transparent, and there are too many values for a palette.
                    return i == 7 ? WrittenPixel { 10, 20, 30, 128 }
                        : i < 300 ? opaqueColour(i % 256, i / 256, i % 5)
                                  : kNoPixel;
                }),
            true, 6, {}, {} },
        { "palette-semi-transparent",
            picture(2, 1,
                [](int32_t i) {
                    // The palette holds straight colours: 64 * 255 / 128 gives 127, 32 gives 63
                    // and 16 gives 31, each truncated.
                    return i ? WrittenPixel { 16, 32, 64, 128 } : kNoPixel;
                }),
            true, 3, { 127, 63, 31, 0, 0, 0 }, { 128, 0 } },
        // A semi-transparent grey is no grey level: the palette keeps its alpha.
        { "grey-semi-transparent-as-palette",
            picture(2, 1,
                [](int32_t i) {
                    // 64 * 255 / 128 gives 127. The opaque entry comes second, so tRNS can stop
                    // after one byte.
                    return i ? WrittenPixel { 64, 64, 64, 128 } : opaqueColour(50, 50, 50);
                }),
            true, 3, { 127, 127, 127, 50, 50, 50 }, { 128 } },
        // Every blue value is visible and so is black: the key is a colour no
        // visible pixel has, not black.
        { "truecolour-key-beside-black", picture(20, 20, manyColours), true, 2, {}, { 0, 1, 0, 1, 0, 1 } },
    };
}

// Each file is judged four ways: by pngcheck, by its chunks and filter bytes, by libpng's pixels
// and, where nothing is lost, by our own reader.
TEST(PngWriter, ChoosesTheFormAndWritesFilesThatPngcheckAndLibpngRead)
{
    const GdiplusAbsent noGdiplus;
    const std::filesystem::path folder = PNG_WRITER_DIR;
    std::filesystem::create_directories(folder);
    for (const auto& c : writerCases()) {
        c32bppDIB store;
        fillStore(store, c.picture, c.alpha);
        Bytes file;
        ASSERT_TRUE(picta::cPNGwriter().EncodePNG(store, file)) << c.file;
        const std::filesystem::path path = folder / (std::string(c.file) + ".png");
        {
            // The temporary stream closes at the end of the statement, so the file is complete on
            // disk before pngcheck opens it.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        }

        // Starts as a failure, so a command that never sets it cannot pass.
        int code = -1;
        const std::string check
            = capsilo::test::runCommand("pngcheck -v '" + path.string() + "' 2>&1", &code);
        EXPECT_EQ(code, 0) << c.file << "\n" << check;

        std::vector<std::string> order;
        auto chunks = chunksOf(file, order);
        std::vector<std::string> expectedOrder { "IHDR" };
        if (c.colourType == 3)
            expectedOrder.push_back("PLTE");
        if (!c.trns.empty())
            expectedOrder.push_back("tRNS");
        expectedOrder.insert(expectedOrder.end(), { "IDAT", "IEND" });
        EXPECT_EQ(order, expectedOrder) << c.file;
        // Width and height fill the first 8 bytes of IHDR; byte 8 is the bit depth and byte 9 the
        // colour type.
        EXPECT_EQ(chunks["IHDR"][8], 8) << c.file;
        EXPECT_EQ(chunks["IHDR"][9], c.colourType) << c.file;
        if (!c.plte.empty()) {
            EXPECT_EQ(chunks["PLTE"], c.plte) << c.file;
        }
        if (!c.trns.empty()) {
            EXPECT_EQ(chunks["tRNS"], c.trns) << c.file;
        }

        // Palette and grey rows go unfiltered, truecolour rows through Paeth.
        const size_t rowBytes = size_t(c.picture.width)
                * (c.colourType == 2        ? 3
                        : c.colourType == 6 ? 4
                                            : 1)
            + 1;
        // Each row has one filter byte before its pixels: 257 truecolour pixels take 257 * 3 + 1 =
        // 772 bytes. With exactly this room, uncompress fails if the file holds more.
        Bytes raw(rowBytes * size_t(c.picture.height));
        uLongf rawSize = uLongf(raw.size());
        ASSERT_EQ(
            uncompress(raw.data(), &rawSize, chunks["IDAT"].data(), uLong(chunks["IDAT"].size())), Z_OK);
        for (int32_t y = 0; y < c.picture.height; ++y)
            EXPECT_EQ(raw[size_t(y) * rowBytes], c.colourType == 2 || c.colourType == 6 ? 4 : 0) << c.file;

        // libpng sees the straight colours of the visible pixels.
        Rgba decoded;
        ASSERT_TRUE(readWithLibpng(file, decoded)) << c.file;
        bool semiTransparent = false;
        for (int32_t y = 0; y < c.picture.height; ++y)
            for (int32_t x = 0; x < c.picture.width; ++x) {
                // The file's rows run from the top, the store's from the bottom: at height 2, row
                // 0 of the file is row 1 of the store.
                const WrittenPixel& p
                    = c.picture.pixels[size_t((c.picture.height - 1 - y) * c.picture.width + x)];
                const uint8_t* d = &decoded.pixels[size_t(y * c.picture.width + x) * 4];
                const uint32_t a = c.alpha ? p[3] : 255;
                semiTransparent |= a != 0 && a != 255;
                ASSERT_EQ(d[3], a) << c.file << " at " << x << ", " << y;
                // The colour under a transparent pixel is free. A keyed one decodes to the key,
                // such as 5, 5, 5, where the store has 0.
                if (a != 0) {
                    // d starts with red and p with blue, hence 2 - k. The division undoes the
                    // premultiplying, truncated: 30 at alpha 128 gives 59.
                    for (int k = 0; k < 3; ++k)
                        ASSERT_EQ(d[k], p[2 - k] * 255 / a) << c.file << " at " << x << ", " << y;
                }
            }

        // What we write as palette or grey, we read back as it was.
        if ((c.colourType == 0 || c.colourType == 3) && !semiTransparent) {
            // Partly transparent pixels are left out because truncating twice loses value: 64 at
            // alpha 128 is written as 127, and 127 * 128 / 255 gives 63.
            c32bppDIB back;
            EXPECT_TRUE(picta::cPNGparser().LoadStream(file, back, 0, int32_t(file.size()), 0));
            EXPECT_TRUE(storePixels(back) == storePixels(store)) << c.file;
        }
    }
}

TEST(PngWriter, WritesNothingWithoutZlibOrWithoutAPicture)
{
    const GdiplusAbsent noGdiplus;
    c32bppDIB store;
    // Filled beforehand, so that an empty result proves the writer cleared it on failure.
    Bytes file { 1, 2, 3 };
    EXPECT_FALSE(picta::cPNGwriter().EncodePNG(store, file));
    EXPECT_TRUE(file.empty());
    // Now there is a picture, so the second refusal can only come from zlib.
    fillStore(store, picture(1, 1, [](int32_t) { return opaqueColour(1, 2, 3); }), false);
    useZlib(store, false);
    file = { 1, 2, 3 };
    EXPECT_FALSE(picta::cPNGwriter().EncodePNG(store, file));
    EXPECT_TRUE(file.empty());
}

} // namespace
