// The own PNG decoder (GDI+ absent) against libpng, with and without zlib.
#include "PngTestSupport.h"
#include "picta/codecs/PngFormat.h"
#include "picta/codecs/cPNGparser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <tuple>

using namespace png_test;
using picta::c32bppDIB;
using picta::cPNGparser;

namespace {

// Sets the store's zlib choice before loading, as the parser takes it from there. The result says
// whether the data was taken as a PNG, not whether a picture arrived: a damaged PNG gives true and
// a Handle() of 0.
bool loadPng(const Bytes& file, c32bppDIB& store, bool zlib)
{
    useZlib(store, zlib);
    return cPNGparser().LoadStream(file, store, 0, int32_t(file.size()), 0);
}

TEST(PngReader, CorpusLoadsAsLibpngReadsItWithAndWithoutZlib)
{
    // Must be a named object: an unnamed temporary would be destroyed at the end of this line,
    // before the loads it is meant for.
    const GdiplusAbsent noGdiplus;
    std::set<std::tuple<int, int, int>> forms;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PNG_CORPUS_DIR)) {
        if (entry.path().extension() != ".png")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        const Bytes file = readFile(entry.path().string());
        Rgba reference;
        ASSERT_TRUE(readWithLibpng(file, reference)) << name;
        // Fixed offsets into the IHDR, the first chunk. The signature takes 8 bytes, length and
        // type 8 and the two sides 8, so depth is byte 24 and colour type 25; the compression and
        // filter bytes follow, and interlace is 28.
        const int colourType = file[25];
        forms.insert({ colourType, file[24], file[28] });
        // Searches the bytes of the whole file; the + 4 leaves out the literal's closing zero.
        const bool hasTrns = std::search(file.begin(), file.end(), "tRNS", "tRNS" + 4) != file.end();
        for (const bool zlib : { true, false }) {
            c32bppDIB store;
            EXPECT_TRUE(loadPng(file, store, zlib)) << name;
            // Stops the test here, since the comparisons below need a picture in the store.
            ASSERT_NE(store.Handle(), 0u) << name << (zlib ? "" : " without zlib");
            EXPECT_EQ(store.Width(), int32_t(reference.width)) << name;
            EXPECT_EQ(store.Height(), int32_t(reference.height)) << name;
            EXPECT_TRUE(storePixels(store) == storeBytes(reference)) << name << (zlib ? "" : " without zlib");
            // Transparency comes from an alpha channel (colour types 4 and 6) or from a tRNS
            // chunk, whatever the pixels hold.
            EXPECT_EQ(store.Alpha(), colourType == 4 || colourType == 6 || hasTrns) << name;
            EXPECT_EQ(store.ImageType(), picta::img_PNG) << name;
        }
    }
    // Without a lower bound an empty corpus directory would pass the loop above without a single
    // comparison.
    EXPECT_GT(files, 40);
    // Every colour type at every depth it allows, plain and Adam7.
    const std::vector<std::pair<int, std::vector<int>>> depths = { { 0, { 1, 2, 4, 8, 16 } },
        { 2, { 8, 16 } }, { 3, { 1, 2, 4, 8 } }, { 4, { 8, 16 } }, { 6, { 8, 16 } } };
    for (const auto& [type, list] : depths)
        for (const int depth : list)
            for (const int interlace : { 0, 1 })
                EXPECT_TRUE(forms.count({ type, depth, interlace }))
                    << "no corpus file of colour type " << type << ", depth " << depth << ", interlace "
                    << interlace;
}

// Takes int so that the lists need no casts; each value keeps its low 8 bits. For picture data the
// first byte of a row is its filter type.
Bytes row(std::initializer_list<int> bytes)
{
    Bytes r;
    for (const int b : bytes)
        r.push_back(uint8_t(b));
    return r;
}

// Pixels are listed as blue, green, red, alpha, with the colours already multiplied by alpha, as
// the store keeps them.
Bytes pixels(std::initializer_list<std::array<int, 4>> bgra)
{
    Bytes out;
    for (const auto& p : bgra)
        for (const int b : p)
            out.push_back(uint8_t(b));
    return out;
}

const std::array<int, 4> kClear { 0, 0, 0, 0 };
const std::array<int, 4> kWhite { 255, 255, 255, 255 };
const std::array<int, 4> kBlack { 0, 0, 0, 255 };

Bytes withBadIdatCrc(Bytes file)
{
    // The offset of the type field in the first IDAT chunk. The length stands in the 4 bytes
    // before it, and the CRC follows the type and the data, hence at + 4 + length.
    const auto at = std::search(file.begin(), file.end(), "IDAT", "IDAT" + 4) - file.begin();
    const uint32_t length = picta::pngRead32(&file[size_t(at) - 4]);
    // Only the CRC changes. The picture data stays intact, so a reader that skips the check still
    // gets the right pixels.
    file[size_t(at) + 4 + length] ^= 0xFF;
    return file;
}

struct ReaderCase {
    const char* name;
    Bytes file;
    bool zlib;
    // False means that the load leaves the store without a picture; loadPng is expected to return
    // true even then.
    bool picture;
    Bytes store; // when a picture arrives: the store's bytes
};

TEST(PngReader, HandMadeFiles)
{
    const GdiplusAbsent noGdiplus;
    const Bytes grey1 = makePng(ihdr(4, 1, 1, 0), row({ 0, 0xA0 }));
    // The two pixels differ only in the low byte of red, 0x1234 against 0x1235, and tRNS names the
    // first. A comparison of high bytes alone would clear both.
    const Bytes rgb16 = makePng(ihdr(2, 1, 16, 2, 0),
        row({ 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x35, 0x56, 0x78, 0x9A, 0xBC }),
        { chunk("tRNS", row({ 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC })) });
    // Some values worked out. 0xA0 is 1010 in its upper four bits, so the samples are 1, 0, 1, 0.
    // For RGBA 200, 100, 50 with alpha 128, 200 * 128 / 255 is 100.4 and gives 100; the others
    // give 50 and 25. 0x1B is 00 01 10 11, the palette indices 0 to 3, of which a PLTE of two
    // entries covers only the first two. 20000 * 20000 is 400 million pixels against a limit of
    // about 134 million, though each side is allowed.
    const std::vector<ReaderCase> cases = {
        { "1-bit grey 0xA0 is white, black, white, black", grey1, true, true,
            pixels({ kWhite, kBlack, kWhite, kBlack }) },
        { "a tRNS grey sample of 1 makes white transparent",
            makePng(ihdr(4, 1, 1, 0), row({ 0, 0xA0 }), { chunk("tRNS", row({ 0, 1 })) }), true, true,
            pixels({ kClear, kBlack, kClear, kBlack }) },
        { "8-bit RGBA is premultiplied by truncation",
            makePng(ihdr(1, 1, 8, 6), row({ 0, 200, 100, 50, 128 })), false, true,
            pixels({ { 25, 50, 100, 128 } }) },
        { "16-bit samples give their high bytes",
            makePng(ihdr(1, 1, 16, 2), row({ 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC })), true, true,
            pixels({ { 0x9A, 0x56, 0x12, 255 } }) },
        { "16-bit tRNS matches whole samples only", rgb16, true, true,
            pixels({ kClear, { 0x9A, 0x56, 0x12, 255 } }) },
        { "16-bit grey tRNS matches whole samples only",
            makePng(ihdr(2, 1, 16, 0), row({ 0, 0x12, 0x34, 0x12, 0xFF }),
                { chunk("tRNS", row({ 0x12, 0x34 })) }),
            false, true, pixels({ kClear, { 0x12, 0x12, 0x12, 255 } }) },
        { "palette indices past a PLTE of 2 entries are opaque black",
            makePng(ihdr(4, 1, 2, 3), row({ 0, 0x1B }), { chunk("PLTE", row({ 10, 20, 30, 40, 50, 60 })) }),
            true, true, pixels({ { 30, 20, 10, 255 }, { 60, 50, 40, 255 }, kBlack, kBlack }) },
        { "a PLTE of 7 bytes gives no picture",
            makePng(ihdr(1, 1, 8, 3), row({ 0, 0 }), { chunk("PLTE", row({ 1, 2, 3, 4, 5, 6, 7 })) }), true,
            false, {} },
        { "a 16-bit palette picture is transparent",
            makePng(ihdr(2, 1, 16, 3), row({ 0, 0, 1, 0, 0 }), { chunk("PLTE", row({ 1, 2, 3 })) }), true,
            true, pixels({ kClear, kClear }) },
        { "filter type 7 without interlace leaves the row as it is",
            makePng(ihdr(2, 1, 8, 0), row({ 7, 10, 20 })), true, true,
            pixels({ { 10, 10, 10, 255 }, { 20, 20, 20, 255 } }) },
        { "filter type 7 in an Adam7 pass gives no picture", makePng(ihdr(1, 1, 8, 0, 1), row({ 7, 10 })),
            true, false, {} },
        { "a file cut after its IDAT gives no picture", makePng(ihdr(1, 1, 8, 0), row({ 0, 10 }), {}, false),
            true, false, {} },
        { "a bad IDAT CRC with zlib gives no picture", withBadIdatCrc(grey1), true, false, {} },
        { "without zlib no CRC is checked", withBadIdatCrc(grey1), false, true,
            pixels({ kWhite, kBlack, kWhite, kBlack }) },
        { "a side beyond 65535 is refused", makePng(ihdr(65536, 1, 8, 0), row({ 0 })), true, false, {} },
        { "more than 2^27 pixels are refused", makePng(ihdr(20000, 20000, 1, 0), row({ 0 })), true, false,
            {} },
        { "ancillary and unknown chunks are passed over",
            makePng(ihdr(1, 1, 8, 0), row({ 0, 77 }),
                { chunk("gAMA", row({ 0, 0, 0xB1, 0x8F })), chunk("tEXt", row({ 'a', 0, 'b' })),
                    chunk("pHYs", Bytes(9, 1)), chunk("zzZz", Bytes(3, 0)) }),
            true, true, pixels({ { 77, 77, 77, 255 } }) },
    };
    for (const auto& c : cases) {
        c32bppDIB store;
        EXPECT_TRUE(loadPng(c.file, store, c.zlib)) << c.name;
        EXPECT_EQ(store.Handle() != 0, c.picture) << c.name;
        // The handle is tested again because the EXPECT above does not stop the test, and without
        // a picture there are no pixels to compare.
        if (c.picture && store.Handle() != 0) {
            EXPECT_TRUE(storePixels(store) == c.store) << c.name;
        }
    }
}

TEST(PngReader, TheStoreSaysWhetherThePictureHasTransparency)
{
    const GdiplusAbsent noGdiplus;
    const Bytes rgb = makePng(ihdr(1, 1, 8, 2), row({ 0, 1, 2, 3 }));
    // The tRNS colour 9, 9, 9 matches no pixel. Alpha() must be true all the same: the chunk
    // decides it, while the pixel itself stays opaque.
    const Bytes keyed
        = makePng(ihdr(1, 1, 8, 2), row({ 0, 1, 2, 3 }), { chunk("tRNS", row({ 0, 9, 0, 9, 0, 9 })) });
    for (const auto& [file, alpha] : { std::pair { rgb, false }, std::pair { keyed, true } }) {
        c32bppDIB store;
        loadPng(file, store, true);
        EXPECT_EQ(store.Alpha(), alpha);
        EXPECT_EQ(storePixels(store), pixels({ { 3, 2, 1, 255 } }));
    }
}

// A PNG of the zlib data given as its one IDAT.
Bytes pngOfIdat(const Bytes& header, const Bytes& idat)
{
    Bytes out(picta::kPngSignature.begin(), picta::kPngSignature.end());
    for (const Bytes& c : { chunk("IHDR", header), chunk("IDAT", idat) })
        out.insert(out.end(), c.begin(), c.end());
    // The IEND chunk holds no data, so its 12 bytes are constant: length 0, the type and the CRC.
    const Bytes iend { 0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82 };
    out.insert(out.end(), iend.begin(), iend.end());
    return out;
}

// Pictures whose rows are many times what the reader inflates at a time,
// every filter type among them: as libpng reads them, with zlib and without;
// data that zlib refuses only at its end (a wrong checksum) is read again by
// the own inflate, as without zlib; a file cut anywhere gives no picture.
TEST(PngReader, LargePicturesLoadRowByRowAsLibpngReadsThem)
{
    const GdiplusAbsent noGdiplus;
    std::mt19937 rng(5);
    for (const auto& [depth, colourType] : { std::pair { 8, 6 }, std::pair { 16, 2 }, std::pair { 8, 3 } }) {
        const uint32_t width = 1200, height = 1000;
        // Bits per row rounded up to whole bytes, without the filter byte: 4800 for 8-bit RGBA,
        // 7200 for 16-bit RGB and 1200 for the palette picture.
        const size_t rowBytes = (size_t(width) * depth
                                        * (colourType == 6        ? 4
                                                : colourType == 2 ? 3
                                                                  : 1)
                                    + 7)
            / 8;
        Bytes rows;
        for (uint32_t y = 0; y < height; ++y) {
            // Goes through the filter types 0 to 4. The bytes after it are taken as already
            // filtered; any values will do, because undoing a filter works modulo 256.
            rows.push_back(uint8_t(y % 5));
            for (size_t i = 0; i < rowBytes; ++i)
                rows.push_back(uint8_t(i % 97 < 40 ? rng() % 4 : (i * y) % 251));
        }
        const Bytes header = ihdr(width, height, depth, colourType);
        // compressBound gives the worst case for the buffer. compress2 then sets size to the bytes
        // really written, and the resize drops the rest.
        uLongf size = compressBound(uLong(rows.size()));
        Bytes idat(size);
        compress2(idat.data(), &size, rows.data(), uLong(rows.size()), 6);
        idat.resize(size);
        Bytes palette;
        // A full palette of 256 entries, so that no index in the rows falls outside it.
        for (int i = 0; i < 256 * 3; ++i)
            palette.push_back(uint8_t(i * 5));
        const auto withPalette = [&](Bytes file) {
            if (colourType == 3) {
                const Bytes plte = chunk("PLTE", palette);
                // The signature (8 bytes) and the IHDR chunk (4 + 4 + 13 + 4) end at byte 33. The
                // palette goes there because PLTE has to come before IDAT.
                file.insert(file.begin() + 33, plte.begin(), plte.end());
            }
            return file;
        };
        const Bytes file = withPalette(pngOfIdat(header, idat));
        Rgba reference;
        ASSERT_TRUE(readWithLibpng(file, reference));
        Bytes badChecksum = idat;
        // The last byte belongs to the Adler-32. The compressed data before it is unharmed, so
        // this file must give the same pixels as the reference.
        badChecksum.back() ^= 1;
        const Bytes refusedByZlib = withPalette(pngOfIdat(header, badChecksum));
        const std::string name
            = "depth " + std::to_string(depth) + ", colour type " + std::to_string(colourType);
        for (const bool zlib : { true, false }) {
            for (const Bytes* f : { &file, &refusedByZlib }) {
                c32bppDIB store;
                EXPECT_TRUE(loadPng(*f, store, zlib)) << name;
                ASSERT_NE(store.Handle(), 0u) << name << (zlib ? "" : " without zlib");
                EXPECT_TRUE(storePixels(store) == storeBytes(reference))
                    << name << (zlib ? "" : " without zlib");
            }
            // 60 falls within the palette chunk or the first bytes of the IDAT data, and half the
            // size within the IDAT data. 13 from the end is one byte more than the IEND chunk, so
            // the CRC of IDAT loses its last byte.
            for (const size_t cut : { size_t(60), file.size() / 2, file.size() - 13 }) {
                c32bppDIB store;
                loadPng(Bytes(file.begin(), file.begin() + ptrdiff_t(cut)), store, zlib);
                EXPECT_EQ(store.Handle(), 0u) << name << ", cut at " << cut;
            }
        }
    }
}

TEST(PngReader, AnOpenFileReadsAsItsBytesDo)
{
    const GdiplusAbsent noGdiplus;
    const std::string path = std::string(PNG_CORPUS_DIR) + "/magick-type6-depth16-adam7.png";
    c32bppDIB fromBytes;
    ASSERT_TRUE(loadPng(readFile(path), fromBytes, true));
    for (const bool zlib : { true, false }) {
        c32bppDIB fromFile;
        // LoadFile is called directly here, so the zlib choice that loadPng otherwise makes has to
        // be set by hand before the load.
        useZlib(fromFile, zlib);
        const auto file = picta::modParsers::OpenFileUni(path, true);
        ASSERT_NE(file, picta::modParsers::INVALID_HANDLE_VALUE);
        EXPECT_TRUE(cPNGparser().LoadFile(file, path, fromFile, 0));
        // The handle belongs to the test, not to the parser. It is closed before the next ASSERT,
        // which could otherwise leave the test with the file still open.
        picta::modParsers::CloseFileUni(file);
        ASSERT_NE(fromFile.Handle(), 0u);
        EXPECT_TRUE(storePixels(fromFile) == storePixels(fromBytes));
    }
}

TEST(PngReader, DataThatIsNotPngIsLeftToTheNextReader)
{
    const GdiplusAbsent noGdiplus;
    const Bytes bmp { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0 };
    Bytes png = makePng(ihdr(1, 1, 8, 0), row({ 0, 1 }));
    // The second entry has 7 of the 8 signature bytes, too few to be known as a PNG. False tells
    // the caller that another reader may try; a PNG that is merely damaged gives true.
    for (const auto& file : { bmp, Bytes(png.begin(), png.begin() + 7) }) {
        c32bppDIB store;
        EXPECT_FALSE(loadPng(file, store, true));
        EXPECT_EQ(store.Handle(), 0u);
    }
    // A range past the array's end is no stream of it.
    c32bppDIB store;
    // Starting at byte 1 with the full length, the range ends one byte past the array.
    EXPECT_FALSE(cPNGparser().LoadStream(png, store, 1, int32_t(png.size()), 0));
}

} // namespace
