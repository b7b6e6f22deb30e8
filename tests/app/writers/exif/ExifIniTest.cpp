// Value texts and display formats from exif.ini in the program folder.
#include "tests/app/writers/exif/ExifBlock.h"
#include "tests/app/writers/exif/ExifFixture.h"

#include <filesystem>

namespace exiftest {
namespace {

const std::string kFlash16 = ExifBlock({ numbers(37385, 3, { 16 }) }).jpeg();

struct IniCase {
    const char* name;
    std::string ini;
    std::string shown;
};

const IniCase kFlashCases[] = {
    { "no exif.ini keeps the decoded text", "", "16" },
    { "a value text is mapped, then put into the template", "[Blitz]\n16=aus\nFormat=Blitz (@X)\n",
        "Blitz (aus)" },
    { "section and key names ignore case", "[BLITZ]\nformat=<@X>\n", "<16>" },
    { "every @X is replaced, and only with a capital X", "[Blitz]\nFormat=@X/@x/@X\n", "16/@x/16" },
    { "an empty mapping keeps the text", "[Blitz]\n16=\nFormat=[@X]\n", "[16]" },
    { "another section's keys do not apply", "[Lichtquelle]\n16=aus\n[Blitz]\n", "16" },
};

class ExifIniTest : public ExifFixture { };

TEST_F(ExifIniTest, FlashValueThroughIniSections)
{
    for (const IniCase& c : kFlashCases) {
        SCOPED_TRACE(c.name);
        // The rows share one folder, so the previous row's file has to go; a row with an empty
        // text then runs with no exif.ini at all.
        std::filesystem::remove(dir_ / "exif.ini");
        if (!c.ini.empty())
            writeIni(c.ini);
        EXPECT_EQ(metaText(*parse(kFlash16), 37385), c.shown);
    }
}

// GetTagName gives Höhe(Pixel) for tag 283, so the section in capitals matches only if Ö and ö
// compare equal as the single Windows-1252 bytes D6 and F6.
TEST_F(ExifIniTest, SectionWithUmlautMatchesInWindows1252)
{
    writeIni("[HÖHE(PIXEL)]\nFormat=@X dpi\n");
    const auto exif = parse(ExifBlock({ rationals(283, 5, { { 72, 1 } }) }).jpeg());
    EXPECT_EQ(metaText(*exif, 283), "72,0 dpi");
}

TEST_F(ExifIniTest, ExifOffsetSectionMovesTheExifDirectory)
{
    const ExifBlock block({ ascii(271, "Maker") }, { numbers(34855, 3, { 400 }) });
    const std::string bytes = block.jpeg();
    ASSERT_EQ(metaText(*parse(bytes), 34855), "400");
    // Two entries in IFD0 put the Exif directory at 38, so the INI maps 38 to 8 and the reader
    // finds IFD0 there again. The offset has to be read before the INI is written, as it is the
    // key of the mapping.
    const std::string offset = metaText(*parse(bytes), 34665);
    writeIni("[ExifOffset]\n" + offset + "=8\n");
    const auto exif = parse(bytes);
    EXPECT_EQ(metaText(*exif, 34855), "Tag 34855 not found.");
    EXPECT_EQ(exif->ListInfo(), "Hersteller: Maker\r\nExifOffset: 8\r\n");
}

// The template turns the offset 38 into -38, and the reader follows the text as it is after the
// INI step.
TEST_F(ExifIniTest, IniGivingANegativeOffsetBreaksTheParse)
{
    const std::string bytes = ExifBlock({ ascii(271, "Maker") }, { numbers(34855, 3, { 400 }) }).jpeg();
    writeIni("[ExifOffset]\nFormat=-@X\n");
    EXPECT_EQ(parseState(*parse(bytes)), 2);
}

// The exif.ini that the build puts next to the program.
TEST_F(ExifIniTest, ShippedValueTexts)
{
    // Has to come before parse(), as a reader keeps the INI path it found when it was created;
    // TearDown puts the folder back.
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    const ExifBlock block(
        { numbers(274, 3, { 6 }), rationals(282, 5, { { 72, 1 } }), numbers(296, 3, { 2 }) },
        { rationals(33434, 5, { { 1, 125 } }), rationals(33437, 5, { { 28, 10 } }),
            numbers(34855, 3, { 400 }), numbers(37385, 3, { 16 }), rationals(37386, 5, { { 50, 1 } }),
            numbers(40961, 3, { 65535 }), undefined(41728, "\x03") },
        false);
    const auto exif = parse(block.jpeg());
    // Each text is the decoded value after its mapping or template: the exposure time decodes to
    // 125 and is shown as 1/125 s, while 282 keeps its plain 72,0.
    struct {
        int32_t tag;
        const char* shown;
    } const rows[] = {
        { 274, "Um 90° im Uhrzeigersinn gedreht" },
        { 282, "72,0" },
        { 296, "Zoll" },
        { 33434, "1/125 s" },
        { 33437, "f/2,8" },
        { 34855, "ISO 400" },
        { 37385, "Blitz aus, nicht ausgelöst" },
        { 37386, "50,0 mm" },
        { 40961, "Nicht kalibriert" },
        { 41728, "Digitalkamera" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(metaText(*exif, row.tag), row.shown) << row.tag;
}

} // namespace
} // namespace exiftest
