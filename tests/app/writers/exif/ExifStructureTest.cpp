// Parse states of whole files, the listing by position, and the members'
// behaviour around them.
#include "tests/app/writers/exif/ExifBlock.h"
#include "tests/app/writers/exif/ExifFixture.h"

#include <filesystem>
#include <sys/stat.h>

namespace exiftest {
namespace {

using platform::core::VbError;

// Overwrites only the two order letters; the bytes after them stay in the order the block was
// written in.
std::string withHeader(std::string tiff, const char* order)
{
    tiff.replace(0, 2, order);
    return std::string("Exif\0\0", 6) + tiff;
}

Field withCount(Field f, uint32_t count)
{
    f.count = count;
    return f;
}

// The number takes the place of the value field, and the values themselves are then left out of
// the block.
Field withField(Field f, uint32_t field)
{
    f.field = field;
    return f;
}

struct StateCase {
    const char* name;
    std::string bytes;
    int state;
};

// Literals that hold zero bytes give their length, as they would otherwise end at the first one.
// The bytes 88 13 are a little-endian IFD0 offset of 5000, and FF 00 is a count of 255 entries.
// 0x7FFFFFFF doubles need 17179869176 bytes, more than 32 bits can express. With 3900 bytes of
// padding the TIFF header is at 3912 and the 301 value bytes run from 3938 to 4238, across the
// 4096 limit; with 4100 the marker itself is at 4106.
const StateCase kStateCases[] = {
    { "an empty file", "", 2 },
    { "a PNG signature without the marker", "\x89PNG\r\n\x1a\nIHDR", 1 },
    { "the marker without its zero byte", "xxExif!II*", 1 },
    { "the marker as the last bytes", std::string("xxExif\0", 7), 2 },
    { "a header cut before the IFD0 offset", std::string("Exif\0\0II*\0\x08", 11), 2 },
    { "IFD0 beyond the bytes read", std::string("Exif\0\0II*\0\x88\x13\0\0\0\0", 16), 2 },
    { "a directory count beyond the bytes", std::string("Exif\0\0II*\0\x08\0\0\0\xFF\0", 16), 2 },
    { "a type code above 12", ExifBlock({ bytesOfType(1000, 13, "a") }).jpeg(), 2 },
    { "a component code above 6", ExifBlock({ undefined(37121, std::string("\x01\x02\x07\x00", 4)) }).jpeg(),
        2 },
    { "a value offset beyond the bytes", ExifBlock({ withField(ascii(271, "0123456789"), 60000) }).jpeg(),
        2 },
    { "a count beyond the 32-bit integer",
        ExifBlock({ withCount(numbers(1000, 3, { 1 }), 0x80000000) }).jpeg(), 2 },
    { "the largest count of doubles", ExifBlock({ withCount(numbers(1000, 12, { 1 }), 0x7FFFFFFF) }).jpeg(),
        2 },
    { "an Exif directory beyond the bytes",
        ExifBlock({ ascii(271, "Maker") }, { numbers(34855, 3, { 400 }) }, true, 4000).jpeg(), 2 },
    { "values behind the first 4096 bytes of a longer file",
        ExifBlock({ ascii(271, std::string(300, 'm')) }).jpeg(3900), 2 },
    { "the marker behind the first 4096 bytes", ExifBlock({ ascii(271, "Maker") }).jpeg(4100), 1 },
    { "IFD0 without an Exif directory", ExifBlock({ ascii(271, "Maker"), ascii(272, "Model") }).jpeg(), 0 },
    { "an Exif directory pointing back at IFD0",
        ExifBlock({ ascii(271, "Maker") }, { numbers(34855, 3, { 400 }) }, true, 8).jpeg(), 0 },
    { "a header neither II nor MM reads big-endian",
        withHeader(ExifBlock({ ascii(271, "Maker") }, {}, false).tiff(), "XX"), 0 },
    { "an empty IFD0", std::string("Exif\0\0MM\0*\0\0\0\x08\0\0", 16), 0 },
};

class ExifStructureTest : public ExifFixture { };

TEST_F(ExifStructureTest, FilesGiveTheirParseState)
{
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        const auto exif = parse(c.bytes);
        EXPECT_EQ(parseState(*exif), c.state);
        // Indexed by the expected state, so a row's state has to be 0, 1 or 2. A parsed file has
        // no fixed text and is skipped.
        const char* const listings[] = { nullptr, "Keine EXIF Informationen vorhanden.", "" };
        if (listings[c.state]) {
            EXPECT_EQ(exif->ListInfo(), listings[c.state]);
        }
    }
}

// Setting a path counts as having a file even when the path is empty, so these end in state 2 and
// not in the subscript error of a reader without a file.
TEST_F(ExifStructureTest, MissingAndUnreadablePathsGiveStateTwo)
{
    const std::filesystem::path fifo = dir_ / "fifo.jpg";
    // Opening a FIFO for reading waits for a writer, and none comes here: a reader that simply
    // opened the path would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "folder.jpg");
    for (const std::string& path :
        { (dir_ / "missing.jpg").string(), (dir_ / "folder.jpg").string(), fifo.string(), std::string() }) {
        SCOPED_TRACE(path);
        clsExif exif;
        exif.setImageFile(path);
        EXPECT_EQ(parseState(exif), 2);
        EXPECT_EQ(exif.ListInfo(), "");
        EXPECT_FALSE(exif.IntelByteAlignment());
    }
}

TEST_F(ExifStructureTest, PicturesWithoutExifGiveStateOne)
{
    for (const std::string ext : { "png", "bmp", "jpg", "gif" }) {
        SCOPED_TRACE(ext);
        const std::string path = (dir_ / ("plain." + ext)).string();
        int rc = -1;
        // ImageMagick picks the format from the ending of the path. rc starts at -1, so it counts
        // as success only if the run sets it.
        capsilo::test::runCommand("convert -size 16x8 xc:red '" + path + "'", &rc);
        ASSERT_EQ(rc, 0);
        clsExif exif;
        exif.setImageFile(path);
        EXPECT_EQ(exif.ListInfo(), "Keine EXIF Informationen vorhanden.");
        const auto e = metaInfoError(exif);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), 10);
        EXPECT_EQ(e->source(), "MetaInfo");
        EXPECT_EQ(e->description(), "File is not in EXIF format.");
    }
}

TEST_F(ExifStructureTest, BrokenFileRaisesElevenInMetaInfo)
{
    // Eleven bytes leave just one of the four bytes of the IFD0 offset.
    const auto exif = parse(std::string("Exif\0\0II*\0\x08", 11));
    const auto e = metaInfoError(*exif);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), 11);
    EXPECT_EQ(e->source(), "MetaInfo");
    EXPECT_EQ(e->description(), "Error parsing the file.");
}

TEST_F(ExifStructureTest, ListingShowsFixedPositionsOfTheList)
{
    // 30 entries in IFD0, the ExifOffset entry at position 31 and 10 entries
    // in the Exif directory; each entry holds its position. Positions past 35
    // are never listed.
    ExifBlock block({});
    for (int p = 1; p <= 30; ++p)
        block.ifd0.push_back(numbers(static_cast<uint16_t>(1000 + p), 3, { p }));
    for (int p = 32; p <= 41; ++p)
        block.exif.push_back(numbers(static_cast<uint16_t>(1000 + p), 3, { p }));
    const auto exif = parse(block.jpeg());
    std::string expected;
    // Position 31, the ExifOffset entry, is not among the listed ones, and 36 to 41 lie past the
    // last of them. These tags have no name in the table, so they show as "Tag #" and the number.
    for (const int p : { 1, 2, 7, 8, 10, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 26, 30, 32, 34, 35 })
        expected += "Tag #" + std::to_string(1000 + p) + ": " + std::to_string(p) + "\r\n";
    EXPECT_EQ(exif->ListInfo(), expected);
}

// Three entries fill positions 1 to 3, and 3 is not listed, so Tool is missing; the absent
// positions from 7 on end the list without an error.
TEST_F(ExifStructureTest, ShortListingEndsWithTheLastEntry)
{
    const auto exif
        = parse(ExifBlock({ ascii(271, "Maker"), ascii(272, "Model"), ascii(305, "Tool") }).jpeg());
    EXPECT_EQ(exif->ListInfo(), "Hersteller: Maker\r\nModell: Model\r\n");
}

// Offset 8 is IFD0, whose two entries are taken again as positions 3 and 4, which are not listed.
// The real Exif directory is in the file, yet nothing points to it, so 34855 is not found.
TEST_F(ExifStructureTest, ExifDirectoryBackAtIfd0ReadsItsEntriesTwice)
{
    const auto exif
        = parse(ExifBlock({ ascii(271, "Maker") }, { numbers(34855, 3, { 400 }) }, true, 8).jpeg());
    EXPECT_EQ(exif->ListInfo(), "Hersteller: Maker\r\nExifOffset: 8\r\n");
    EXPECT_EQ(metaText(*exif, 34855), "Tag 34855 not found.");
}

TEST_F(ExifStructureTest, MembersBeforeAnyFileRaiseSubscript)
{
    clsExif exif;
    EXPECT_FALSE(exif.IntelByteAlignment());
    EXPECT_TRUE(exif.ImageFile() == platform::core::Variant(std::string()));
    const auto e = metaInfoError(exif);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), platform::core::vbErrSubscript);
    try {
        exif.ListInfo();
        ADD_FAILURE() << "no error";
    } catch (const VbError& listError) {
        EXPECT_EQ(listError.number(), platform::core::vbErrSubscript);
    }
}

TEST_F(ExifStructureTest, EachFileReplacesTheStateAndByteOrder)
{
    const std::string good = file("good.jpg", ExifBlock({ ascii(271, "Maker") }).jpeg());
    clsExif exif;
    exif.setImageFile(good);
    EXPECT_TRUE(exif.IntelByteAlignment());
    // SOI and EOI alone hold no marker, so this gives state 1 and clears the little-endian flag
    // left by the first file.
    exif.setImageFile(file("plain.jpg", "\xFF\xD8\xFF\xD9"));
    EXPECT_FALSE(exif.IntelByteAlignment());
    EXPECT_EQ(exif.ListInfo(), "Keine EXIF Informationen vorhanden.");
    // A number is taken as a path by its text, here "5", and the empty listing is that of a file
    // that cannot be read.
    exif.setImageFile(int32_t { 5 });
    EXPECT_TRUE(exif.ImageFile() == platform::core::Variant("5"));
    EXPECT_EQ(exif.ListInfo(), "");
    exif.setImageFile(good);
    EXPECT_EQ(exif.ListInfo(), "Hersteller: Maker\r\n");
}

TEST_F(ExifStructureTest, MetaInfoTakesTheFirstEntryOfATag)
{
    const auto exif = parse(ExifBlock({ numbers(1000, 3, { 7 }), numbers(1000, 3, { 9 }) }).jpeg());
    std::string text;
    EXPECT_EQ(exif->MetaInfo(1000, text), 7);
    EXPECT_EQ(text, "7");
    // An unknown tag raises nothing: the result is 0 and the text says so.
    EXPECT_EQ(exif->MetaInfo(99, text), 0);
    EXPECT_EQ(text, "Tag 99 not found.");
}

TEST_F(ExifStructureTest, TagNamesComeFromTheTable)
{
    clsExif exif;
    EXPECT_EQ(exif.GetTagName(99), "Tag #99");
    EXPECT_EQ(exif.GetTagName(282), "Breite(Pixel)");
    EXPECT_EQ(exif.GetTagName(283), "Höhe(Pixel)");
    EXPECT_EQ(exif.GetTagName(296), "Auflösung");
    EXPECT_EQ(exif.GetTagName(34665), "ExifOffset");
    EXPECT_EQ(exif.GetTagName(41730), "CFAPattern");
}

} // namespace
} // namespace exiftest
