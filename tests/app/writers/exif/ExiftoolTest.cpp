// Files tagged by exiftool list what exiftool reads from them, in both byte
// orders and under the German and the English locale.
#include "tests/app/writers/exif/ExifFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace exiftest {
namespace {

using capsilo::test::runCommand;

// Reads the locale at the time of the call, so the expected text follows the locale the test has
// set.
std::string localeNumber(std::string text)
{
    for (char& c : text)
        if (c == '.')
            c = platform::core::userLocale().decimalSeparator;
    return text;
}

// How the reader shows a value that `exiftool -n` prints.
const std::function<std::string(const std::string&)> kAsPrinted = [](const std::string& v) { return v; };
// 0.008 for 1/125 becomes 125; the rounding takes away what the decimal print and the division
// leave over.
const std::function<std::string(const std::string&)> kReciprocal
    = [](const std::string& v) { return std::to_string(std::lround(1 / std::stod(v))); };
// 72 becomes 72.0, and 72,0 under the German locale.
const std::function<std::string(const std::string&)> kOneDecimal = [](const std::string& v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", std::stod(v));
    return localeNumber(buffer);
};
// 0232 becomes 2.32: the first two digits lose their leading zero as a number, the rest is kept as
// text.
const std::function<std::string(const std::string&)> kVersion
    = [](const std::string& v) { return std::to_string(std::stoi(v.substr(0, 2))) + "." + v.substr(2); };
// "1 2 3 0" becomes YCbCr, as 0 adds nothing. Codes index the table directly and have to lie
// between 0 and 6.
const std::function<std::string(const std::string&)> kComponents = [](const std::string& v) {
    static const char* const names[] = { "", "Y", "Cb", "Cr", "R", "G", "B" };
    std::istringstream in(v);
    std::string out;
    for (int code; in >> code;)
        out += names[code];
    return out;
};

// Ties an exiftool name to the reader: displayName is the label in ListInfo, and shown turns the
// value exiftool prints into the text expected from MetaInfo.
struct TagRow {
    int32_t tag;
    std::string displayName;
    std::function<std::string(const std::string&)> shown;
};

// exiftool's tag names of what it writes into a fresh EXIF block.
const std::map<std::string, TagRow> kTags = {
    { "Make", { 271, "Hersteller", kAsPrinted } },
    { "Model", { 272, "Modell", kAsPrinted } },
    { "XResolution", { 282, "Breite(Pixel)", kOneDecimal } },
    { "YResolution", { 283, "Höhe(Pixel)", kOneDecimal } },
    { "ResolutionUnit", { 296, "Auflösung", kAsPrinted } },
    { "YCbCrPositioning", { 531, "YCbCrPositioning", kAsPrinted } },
    { "ExifOffset", { 34665, "ExifOffset", kAsPrinted } },
    { "ExposureTime", { 33434, "ExposureTime", kReciprocal } },
    { "FNumber", { 33437, "FNumber", kOneDecimal } },
    { "ISO", { 34855, "ISO Speed Ratings", kAsPrinted } },
    { "ExifVersion", { 36864, "Exif Version", kVersion } },
    { "DateTimeOriginal", { 36867, "Datum/Zeit Original", kAsPrinted } },
    { "ComponentsConfiguration", { 37121, "Components Configuration", kComponents } },
    { "FlashpixVersion", { 40960, "FlashPixVersion", kVersion } },
    { "ColorSpace", { 40961, "Farbraum", kAsPrinted } },
};

// "Name : value" lines of `exiftool -n -s`.
std::map<std::string, std::string> exiftoolValues(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(runCommand("exiftool -n -s '" + path + "'"));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first separator, so a value may hold another one. The name is padded with
        // spaces in front of it, which the erase below takes off.
        const size_t colon = line.find(" : ");
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        name.erase(name.find_last_not_of(' ') + 1);
        values[name] = line.substr(colon + 3);
    }
    return values;
}

// The entries of IFD0 and the Exif directory in file order, from exiftool's
// verbose listing ("| 0)  Make = ..."); the ExifOffset entry's value from its
// bytes, which that listing shows in file byte order.
std::vector<std::string> exiftoolEntryOrder(const std::string& path, bool intel, std::string& exifOffset)
{
    std::vector<std::string> names;
    std::istringstream lines(runCommand("exiftool -v3 '" + path + "'"));
    bool offsetBytesNext = false;
    for (std::string line; std::getline(lines, line);) {
        // Skips the bars and spaces that draw the nesting; a line without any bar is no part of
        // the tree.
        const size_t bar = line.find_first_not_of(" |");
        if (bar == std::string::npos || line.find('|') == std::string::npos)
            continue;
        const std::string rest = line.substr(bar);
        // A dump line under the ExifOffset entry has a four-digit position, a colon and the bytes,
        // so the bytes start at 6 and four of them take 12 characters. 9a 00 00 00 in an II file
        // gives 154.
        if (offsetBytesNext && rest.find(": ") == 4) {
            std::istringstream hex(rest.substr(6, 12));
            uint32_t value = 0;
            for (int i = 0, b; i < 4 && hex >> std::hex >> b; ++i)
                value = intel ? value | static_cast<uint32_t>(b) << (8 * i)
                              : value << 8 | static_cast<uint32_t>(b);
            exifOffset = std::to_string(value);
            offsetBytesNext = false;
        }
        // An entry line starts with its number and a closing parenthesis; lines that have one only
        // further on are passed over.
        const size_t paren = rest.find(")  ");
        if (paren == std::string::npos || rest.find_first_not_of("0123456789") != paren)
            continue;
        std::string name = rest.substr(paren + 3);
        // The name ends at the next blank or equals sign, which also covers entries that open a
        // directory and show no value.
        name = name.substr(0, name.find_first_of(" ="));
        names.push_back(name);
        offsetBytesNext = name == "ExifOffset";
    }
    return names;
}

struct TaggedFile {
    const char* byteOrder;
    bool german;
};

class ExiftoolTest : public ExifFixture, public ::testing::WithParamInterface<TaggedFile> { };

TEST_P(ExiftoolTest, ListsWhatExiftoolReads)
{
    const TaggedFile& param = GetParam();
    platform::core::setUserLocale(
        param.german ? platform::core::Locale::german() : platform::core::Locale::english());
    const std::string path = (dir_ / "tagged.jpg").string();
    int rc = -1;
    // ImageMagick writes a JPEG, then exiftool adds the tags in the byte order asked for. The &&
    // makes rc report a failure of either step.
    runCommand("convert -size 32x16 xc:steelblue '" + path
            + "' && exiftool -q -overwrite_original -ExifByteOrder=" + param.byteOrder
            + " -Make=Testmaker '-Model=Model X1' -ExposureTime=1/125 -FNumber=2.8"
              " '-DateTimeOriginal=2024:05:06 07:08:09' -ISO=400 '"
            + path + "'",
        &rc);
    ASSERT_EQ(rc, 0);
    const bool intel = std::string(param.byteOrder) == "II";
    std::map<std::string, std::string> values = exiftoolValues(path);
    ASSERT_EQ(values["ExifByteOrder"], param.byteOrder);
    // The call also fills in values["ExifOffset"], which the loop needs for that entry.
    const std::vector<std::string> order = exiftoolEntryOrder(path, intel, values["ExifOffset"]);
    // Ten entries make sure that the listing goes past position 2 and takes in 7, 8 and 10.
    ASSERT_GE(order.size(), 10u);

    clsExif exif;
    exif.setImageFile(path);
    EXPECT_EQ(exif.IntelByteAlignment(), intel);
    std::string listing;
    for (size_t position = 1; position <= order.size(); ++position) {
        const std::string& name = order[position - 1];
        SCOPED_TRACE(name);
        // A tag that exiftool adds by itself and the table does not know stops the test here,
        // before its row is used.
        const auto row = kTags.find(name);
        ASSERT_NE(row, kTags.end()) << "exiftool wrote an entry the table lacks";
        ASSERT_TRUE(values.contains(name));
        const std::string shown = row->second.shown(values[name]);
        EXPECT_EQ(metaText(exif, row->second.tag), shown);
        // Positions count from 1 over both directories. These are the ones ListInfo shows, so
        // entry 3 is checked through MetaInfo yet adds nothing to the listing.
        for (const size_t listed :
            { 1, 2, 7, 8, 10, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 26, 30, 32, 34, 35 })
            if (listed == position)
                listing += row->second.displayName + ": " + shown + "\r\n";
    }
    EXPECT_EQ(exif.ListInfo(), listing);
    EXPECT_TRUE(exif.ListInfo().starts_with("Hersteller: Testmaker\r\nModell: Model X1\r\n"));
    std::string text;
    EXPECT_EQ(exif.MetaInfo(34855, text), 400);
}

// The cuts do not depend on the locale: only the byte orders vary.
class ExiftoolTruncation : public ExifFixture, public ::testing::WithParamInterface<const char*> { };

// Every cut of a tagged file parses cleanly: no EXIF before the marker is
// complete, broken while a read falls past the cut, parsed from some point on.
TEST_P(ExiftoolTruncation, EveryTruncationGivesItsState)
{
    const std::string byteOrder = GetParam();
    const std::string path = (dir_ / "tagged.jpg").string();
    int rc = -1;
    runCommand("convert -size 8x8 xc:red '" + path + "' && exiftool -q -overwrite_original -ExifByteOrder="
            + byteOrder + " -Make=Testmaker -Model=M -ExposureTime=1/60 -FNumber=4 -ISO=100 '" + path + "'",
        &rc);
    ASSERT_EQ(rc, 0);
    const std::string bytes = capsilo::test::readFile(path);
    // Searched with its zero byte, as the reader takes the marker as complete only with it.
    const size_t marker = bytes.find(std::string("Exif\0", 5));
    ASSERT_NE(marker, std::string::npos);
    int last = -1;
    size_t firstParsed = 0;
    // Rewrites cut.jpg one byte longer each time. With the marker at byte 24, cuts 1 to 28 would
    // have to give state 1; from 29 on state 2 is allowed until the first 0, and after that only
    // 0.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        const auto exif = parse(bytes.substr(0, cut), "cut.jpg");
        const int state = parseState(*exif);
        SCOPED_TRACE(cut);
        if (cut == 0)
            ASSERT_EQ(state, 2);
        else if (cut < marker + 5)
            ASSERT_EQ(state, 1);
        else if (last == 0)
            ASSERT_EQ(state, 0);
        else
            ASSERT_TRUE(state == 2 || state == 0) << state;
        if (state == 0 && last != 0)
            firstParsed = cut;
        last = state;
    }
    EXPECT_EQ(last, 0);
    EXPECT_GT(firstParsed, marker + 5);
    // The file has to parse before its last byte is there, as picture data follows the tags.
    EXPECT_LT(firstParsed, bytes.size());
}

// GoogleTest wants names that are unique and made of letters, digits and underscores, such as
// IIGerman.
INSTANTIATE_TEST_SUITE_P(ByteOrdersAndLocales, ExiftoolTest,
    ::testing::Values(TaggedFile { "II", true }, TaggedFile { "II", false }, TaggedFile { "MM", true },
        TaggedFile { "MM", false }),
    [](const ::testing::TestParamInfo<TaggedFile>& info) {
        return std::string(info.param.byteOrder) + (info.param.german ? "German" : "English");
    });

INSTANTIATE_TEST_SUITE_P(ByteOrders, ExiftoolTruncation, ::testing::Values("II", "MM"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace exiftest
