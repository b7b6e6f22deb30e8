/*
 * Tests the reading of bitmaps from bytes: packed DIBs, bitmap files and bitmap resources inside
 * Windows modules. packedDib and moduleImage assemble the input in memory, and putLe then patches
 * single fields to damage it. Good input is checked by looking at the section or the data that
 * comes back; bad input must give a null handle or no result. The inputs are strings passed on as
 * spans, so each string has to outlive the call that reads it.
 */
#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/ModuleImage.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

using namespace platform::gdi;
using capsilo::test::moduleImage;

namespace {

// Overwrites bytes in place, so s must already reach at + size.
void putLe(std::string& s, std::size_t at, uint32_t v, int size)
{
    capsilo::test::putLe(s, at, v, size);
}

// A packed DIB: 40-byte header, colour table, then the rows as given.
std::string packedDib(int32_t width, int32_t height, int bpp, const std::string& table,
    const std::string& rows, uint32_t compression = 0)
{
    std::string dib(40, '\0');
    putLe(dib, 0, 40, 4);
    // A negative height becomes its two's complement, -2 being stored as 0xFFFFFFFE, which marks
    // rows stored from the top.
    putLe(dib, 4, uint32_t(width), 4);
    putLe(dib, 8, uint32_t(height), 4);
    putLe(dib, 12, 1, 2);
    putLe(dib, 14, uint32_t(bpp), 2);
    putLe(dib, 16, compression, 4);
    // Four bytes an entry, so kBlueRed counts as 2. An empty table writes 0, which for 8 bits
    // means the full 256 entries.
    putLe(dib, 32, uint32_t(table.size() / 4), 4);
    return dib + table + rows;
}

std::span<const uint8_t> bytes(const std::string& s)
{
    return { reinterpret_cast<const uint8_t*>(s.data()), s.size() };
}

// Owns the bitmap whose memory section points into. bits copies the rows with their padding, and
// needs a bitmap that loaded.
struct Loaded {
    UniqueGdiObject bitmap;
    DIBSECTION section {};
    std::string bits() const
    {
        return std::string(static_cast<const char*>(section.dsBm.bmBits),
            std::size_t(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight);
    }
};

Loaded load(const std::string& dib)
{
    Loaded l { UniqueGdiObject(CreateDIBSectionFromPacked(bytes(dib))) };
    if (l.bitmap)
        GetObject(l.bitmap.get(), l.section);
    return l;
}

// Entry 0 is blue and entry 1 red, stored blue byte first. The explicit length is needed because
// the text holds zero bytes.
const std::string kBlueRed { "\xFF\0\0\0\0\0\xFF\0", 8 };

} // namespace

TEST(GdiPackedDib, SectionsKeepDepthTableAndRows)
{
    // Two pixels take 6 bytes and rows are padded to a multiple of 4, so each row is 8 bytes long.
    const std::string rows24 { "\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0A\x0B\x0C\0\0", 16 };
    struct Case {
        const char* name;
        std::string dib;
        int bpp;
        std::string bits; // bottom-up
    };
    // The top-down case expects the two 8-byte rows swapped. In the bit field case the first 12
    // bytes are the red, green and blue masks, which must be skipped: only the last four are the
    // pixel.
    const Case cases[] = {
        { "24 bits bottom-up as stored", packedDib(2, 2, 24, "", rows24), 24, rows24 },
        { "24 bits top-down turned upright", packedDib(2, -2, 24, "", rows24), 24,
            rows24.substr(8) + rows24.substr(0, 8) },
        { "8 bits with a two-entry table", packedDib(3, 1, 8, kBlueRed, std::string("\x01\x00\x01\x00", 4)),
            8, std::string("\x01\x00\x01\x00", 4) },
        { "32 bits with the plain bit fields",
            packedDib(1, 1, 32, "", std::string("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0\x11\x22\x33\x00", 16), 3), 32,
            std::string("\x11\x22\x33\x00", 4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(c.dib);
        ASSERT_TRUE(l.bitmap);
        EXPECT_EQ(l.section.dsBm.bmBitsPixel, c.bpp);
        // The section is bottom-up even when the input was not.
        EXPECT_GT(l.section.dsBmih.biHeight, 0);
        EXPECT_EQ(l.bits(), c.bits);
    }

    // The colour table went into the section.
    const Loaded indexed = load(cases[2].dib);
    const UniqueDC dc(CreateCompatibleDC(0));
    // Declared last, so it is destroyed before the context and the bitmap it refers to.
    const ScopedSelect selected(dc.get(), indexed.bitmap.get());
    RGBQUAD table[256] {};
    // The section has a full table of 256 although the file gave two entries, and entry 2 is read
    // back without red.
    ASSERT_EQ(GetDIBColorTable(dc.get(), 0, 256, table), 256u);
    EXPECT_EQ(table[0].rgbBlue, 0xFF);
    EXPECT_EQ(table[1].rgbRed, 0xFF);
    EXPECT_EQ(table[2].rgbRed, 0);
}

TEST(GdiPackedDib, RefusesWhatItCannotShowOrWhatEndsEarly)
{
    const std::string row(4, '\x7F');
    struct Case {
        const char* name;
        std::string dib;
    };
    // Most cases spoil one property of an otherwise plausible DIB. In "pixels cut short", for
    // example, two rows of 8 bytes are needed and 4 are there.
    const Case cases[] = {
        { "RLE compression", packedDib(1, 1, 8, kBlueRed, row, 1) },
        { "16 bits with 5-6-5 bit fields",
            packedDib(1, 1, 16, "", std::string("\0\xF8\0\0\xE0\x07\0\0\x1F\0\0\0", 12) + row, 3) },
        { "a depth of 2 bits", packedDib(1, 1, 2, "", row) },
        { "pixels cut short", packedDib(2, 2, 24, "", row) },
        { "a colour table cut short", packedDib(1, 1, 8, "", "") + "\0\0" },
        { "zero width", packedDib(0, 1, 24, "", row) },
        { "a header shorter than 40 bytes", std::string(12, '\x0C') },
        { "a header size past the data",
            [] {
                std::string d = packedDib(1, 1, 24, "", std::string(4, '\0'));
                // Claims 400 bytes of header where the whole DIB has 44.
                putLe(d, 0, 400, 4);
                return d;
            }() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateDIBSectionFromPacked(bytes(c.dib)), 0u);
    }
}

TEST(GdiPackedDib, BitmapFilesHonourTheirPixelOffset)
{
    // Two bytes of gap between the header and the pixels, as some writers leave.
    const std::string dib = packedDib(1, 1, 24, "", "") + std::string("\xEE\xEE\x01\x02\x03\x00", 6);
    std::string file = "BM" + std::string(12, '\0') + dib;
    putLe(file, 2, uint32_t(file.size()), 4);
    // File header, info header and gap add up to 56. A reader that took the pixels straight after
    // the header would return EE EE 01 instead.
    putLe(file, 10, 14 + 40 + 2, 4);
    const UniqueGdiObject bitmap(CreateDIBSectionFromFile(bytes(file)));
    ASSERT_TRUE(bitmap);
    DIBSECTION section {};
    GetObject(bitmap.get(), section);
    EXPECT_EQ(std::string(static_cast<const char*>(section.dsBm.bmBits), 3), "\x01\x02\x03");

    EXPECT_EQ(CreateDIBSectionFromFile(bytes("BA" + file.substr(2))), 0u);
    // Far beyond the end of the file.
    putLe(file, 10, 0xFFFFFFF0u, 4);
    EXPECT_EQ(CreateDIBSectionFromFile(bytes(file)), 0u);
}

TEST(GdiModuleResources, FindsAResourceByTypeAndId)
{
    // The wide form has a longer optional header, which moves the data directories and the section
    // table.
    for (const bool wide : { false, true }) {
        SCOPED_TRACE(wide ? "PE32+" : "PE32");
        const std::string module = moduleImage(RT_BITMAP, { { 7, "seven" }, { 300, "three hundred" } }, wide);
        const auto seven = FindResourceData(bytes(module), RT_BITMAP, 7);
        ASSERT_TRUE(seven);
        // The data is padded to 8 bytes in the image; the result must have the 5 given by the data
        // entry.
        EXPECT_EQ(std::string(seven->begin(), seven->end()), "seven");
        const auto other = FindResourceData(bytes(module), RT_BITMAP, 300);
        ASSERT_TRUE(other);
        EXPECT_EQ(std::string(other->begin(), other->end()), "three hundred");
        EXPECT_FALSE(FindResourceData(bytes(module), RT_BITMAP, 8));
        // The id exists, but under another type.
        EXPECT_FALSE(FindResourceData(bytes(module), 6, 7));
    }
}

TEST(GdiModuleResources, DamagedModulesHoldNothing)
{
    const std::string good = moduleImage(RT_BITMAP, { { 1, "data" } });
    // Works on a copy, so every case starts from the intact module.
    auto damaged = [&](std::size_t at, uint32_t value, int size) {
        std::string m = good;
        putLe(m, at, value, size);
        return m;
    };
    // Root and type entry (24), names (24), language (24), then the data entry.
    const std::size_t tree = 0x200, dataEntry = tree + 72;
    struct Case {
        const char* name;
        std::string module;
    };
    // 0x58 is where the optional header begins, with its magic number. At tree + 20 stands the
    // type entry's offset, whose high bit marks a subdirectory: 0x80100000 points past the tree,
    // and a plain 24 claims a leaf.
    const Case cases[] = {
        { "not a module", std::string(512, 'x') },
        { "cut inside the headers", good.substr(0, 0x60) },
        { "cut inside the resources", good.substr(0, tree + 20) },
        { "cut inside the resource's data", good.substr(0, good.size() - 2) },
        { "PE header offset past the end", damaged(0x3C, 0x7FFFFFF0, 4) },
        { "unknown optional header", damaged(0x58, 0x999, 2) },
        { "data entry past its section", damaged(dataEntry + 4, 0x10000, 4) },
        { "data address outside every section", damaged(dataEntry, 0x9000, 4) },
        { "subdirectory offset past the end", damaged(tree + 20, 0x80100000, 4) },
        { "a leaf where a directory belongs", damaged(tree + 20, 24, 4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FindResourceData(bytes(c.module), RT_BITMAP, 1));
    }
}
