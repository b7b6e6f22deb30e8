// The project container's bytes, and the text part's records.
#include "app/canvas/ProjectArchive.h"
#include "app/canvas/FieldCodec.h"
#include "app/canvas/ProjectText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the pieces that write hands to its callback into one string and checks that size()
// foretells the same length. The checks are EXPECT because gtest's ASSERT cannot be used in a
// function that returns a value.
std::string archiveOf(const std::vector<ProjectArchive::Entry>& entries)
{
    std::string out;
    EXPECT_EQ(ProjectArchive::write(entries,
                  [&](std::string_view piece) {
                      out += piece;
                      return 0;
                  }),
        0);
    EXPECT_EQ(out.size(), ProjectArchive::size(entries));
    return out;
}

// Lowest byte first, whatever the byte order of the machine: 65535 gives FF FF 00 00.
std::string le32(uint32_t v)
{
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(v >> shift & 0xFF);
    return out;
}

// The first two bytes of the 32-bit form are its low half, which is the whole 16-bit value.
std::string le16(uint16_t v)
{
    return le32(v).substr(0, 2);
}

// The length is passed because the three closing NULs belong to the data; without it the string
// would stop after seven bytes.
const std::string kText("capsilo\0\0\0", 10);

} // namespace

TEST(ProjectArchive, OneEntryIsLaidOutByteForByte)
{
    const std::string bytes = archiveOf({ { "C:\\p\\a.TMP", kText } });
    // A ten-byte head holds the number of dimensions, the entry count and the lower bound. Name
    // and data follow, each behind its own 16-bit length, and the closing Long is the upper bound,
    // count minus one, so 0 for a single entry.
    const std::string want
        = le16(1) + le32(1) + le32(0) + le16(10) + "C:\\p\\a.TMP" + le16(10) + kText + le32(0);
    EXPECT_EQ(bytes, want);
    EXPECT_EQ(bytes.size(), 2u + 8 + 2 + 10 + 2 + 10 + 4);
}

TEST(ProjectArchive, StringsFrom65535BytesOnTakeTheLongCount)
{
    struct Case {
        const char* name;
        size_t size;
        std::string count;
    };
    // The short count 0xFFFF is itself the escape mark, so a string of exactly 65535 bytes cannot
    // use it as a length and is written as FF FF FF FF 00 00.
    const Case cases[] = {
        { "65534 bytes keep the short count", 65534, le16(65534) },
        { "exactly 65535 bytes take the escape", 65535, le16(0xFFFF) + le32(65535) },
        { "a megabyte takes the escape", 1 << 20, le16(0xFFFF) + le32(1 << 20) },
    };
    for (const Case& c : cases) {
        const std::string data(c.size, 'x');
        const std::string bytes = archiveOf({ { "t", kText }, { "p.png", data } });
        // Offset of the second entry's data count: the head, the whole first entry, then the
        // second name with its length, 10 + 2 + 1 + 2 + 10 + 2 + 5 = 32.
        const size_t at = 10 + 2 + 1 + 2 + kText.size() + 2 + 5;
        EXPECT_EQ(bytes.substr(at, c.count.size()), c.count) << c.name;
        std::vector<ProjectArchive::Entry> entries;
        // An empty reason means success; the entries are looked at only after that.
        ASSERT_EQ(ProjectArchive::read(bytes, entries), "") << c.name;
        ASSERT_EQ(entries.size(), 2u) << c.name;
        EXPECT_EQ(entries[1].Name, "p.png") << c.name;
        EXPECT_EQ(entries[1].Data, data) << c.name;
    }
}

TEST(ProjectArchive, DamagedBytesFailWithTheirReason)
{
    const std::string good = archiveOf({ { "C:\\p\\a.TMP", kText }, { "/tmp/shot.png", "PNGDATA" } });
    std::vector<ProjectArchive::Entry> entries;
    ASSERT_EQ(ProjectArchive::read(good, entries), "");

    // Each proper prefix has to fail, from no bytes at all to just one byte missing.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_NE(ProjectArchive::read(good.substr(0, cut), entries), "") << "cut short at " << cut;

    // Overwrites bytes in place, so the length and all later offsets stay as they were and only
    // the chosen field is wrong.
    auto with = [&](size_t at, const std::string& bytes) {
        return std::string(good).replace(at, bytes.size(), bytes);
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // With two entries the closing Long is 1. A count of 3 alone is reported as a bound mismatch,
    // before the missing third entry is noticed; only when the bound is raised to 2 as well does
    // the reader run out of bytes. The escaped length 0xFFFFFFF0 starts its string at offset 16,
    // and in 32 bits that sum would wrap to 0 and look as if it fitted.
    const Case cases[] = {
        { "two dimensions", with(0, le16(2)), "dimensions" },
        { "lower bound 1", with(6, le32(1)), "lower bound" },
        { "entry count beyond the bytes", with(2, le32(0x40000000)), "entry count" },
        { "entry count one more", with(2, le32(3)), "upper bound" },
        { "closing Long one less", with(good.size() - 4, le32(0)), "upper bound" },
        { "a name length beyond the bytes", with(10, le16(5000)), "beyond the file" },
        { "an escaped length beyond the bytes", with(10, le16(0xFFFF) + le32(0xFFFFFFF0)),
            "beyond the file" },
        { "bytes after the entries", good.substr(0, good.size() - 4) + "x" + le32(1), "does not end" },
        { "count and bound agree, one entry short", with(2, le32(3)).substr(0, good.size() - 4) + le32(2),
            "beyond the file" },
    };
    for (const Case& c : cases) {
        std::string reason = ProjectArchive::read(c.bytes, entries);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        // A failed read hands out nothing, not even the entries that were whole before the fault.
        EXPECT_TRUE(entries.empty()) << c.name;
    }
}

TEST(ProjectArchive, NamesGiveTheirFileNamePartOrAFault)
{
    struct Case {
        const char* name;
        std::string stored;
        std::string part; // empty: refused
    };
    // Both separators count on every platform. Parent steps in the folder do no harm because only
    // the last part is used, but a last part of . or .. is refused, and so is a control character
    // anywhere, the folder included.
    const Case cases[] = {
        { "a Windows path", "C:\\Users\\me\\shot.png", "shot.png" },
        { "a Linux path", "/home/me/shot.png", "shot.png" },
        { "mixed separators", "C:\\a/b\\c/shot.png", "shot.png" },
        { "parent steps end in a file name", "../../etc/shot.png", "shot.png" },
        { "a bare name", "shot.png", "shot.png" },
        { "a trailing backslash", "C:\\temp\\", "" },
        { "a trailing slash", "/tmp/", "" },
        { "the empty name", "", "" },
        { "a parent step last", "/tmp/x/..", "" },
        { "a dot last", "C:\\x\\.", "" },
        { "a NUL inside", std::string("a\0b.png", 7), "" },
        { "a line break in the folder", "/tmp/a\nb/shot.png", "" },
        { "a DEL", "shot\x7F.png", "" },
    };
    for (const Case& c : cases) {
        const std::string fault = ProjectArchive::nameFault(c.stored);
        if (c.part.empty()) {
            // The wording of the fault is left open; FileNamePart is checked just for names that
            // have none.
            EXPECT_NE(fault, "") << c.name;
        } else {
            EXPECT_EQ(fault, "") << c.name;
            EXPECT_EQ(ProjectArchive::FileNamePart(c.stored), c.part) << c.name;
        }
    }
}

TEST(ProjectText, RecordsOfFiftyFourToFiftySixFieldsReadAndFewerFail)
{
    ObjectRecord rect;
    rect.ObjectType = KindRectangle;
    // Left and Top carry fractions to show that the text keeps whole numbers: -5.6 is stored as
    // FFFFFFFA and comes back as -6, 2.5 comes back as 2.
    rect.Left = -5.6f;
    rect.Top = 2.5f;
    rect.FillColor = 65535;
    rect.FontSize = 10.5f;
    rect.Locked = true;
    rect.ShadowX = 7;
    rect.ShadowY = -3;
    const std::string text = ProjectText::write({ &rect }, { "C:\\p\\shot.png" }, { 0xFFFFFF, 800, 600, 4 });
    auto record = FieldCodec::splitRecords(text).at(0);
    auto fields = FieldCodec::splitFields(record);
    ASSERT_EQ(fields.size(), 56u);
    EXPECT_EQ(fields[2], "FFFFFFFA");
    EXPECT_EQ(fields[1], "2");
    EXPECT_EQ(fields[7], "FFFF");
    EXPECT_EQ(fields[37], "FFFF");

    // Rebuilds a text with a single record from the first `count` fields, with a NUL before each
    // field but the first.
    auto cutTo = [&](size_t count) {
        std::string cut = std::string(ProjectText::Magic) + std::string(FieldCodec::ObjectSeparator);
        for (size_t i = 0; i < count; ++i)
            cut += (i ? std::string(1, '\0') : std::string()) + std::string(fields[i]);
        return cut;
    };
    struct Case {
        size_t fields;
        bool reads;
        int32_t shadowX;
    };
    // 54 fields are the least a record may have. ShadowX is read only from the full 56 and
    // otherwise stays 0.
    for (const Case& c :
        { Case { 56, true, 7 }, Case { 55, true, 0 }, Case { 54, true, 0 }, Case { 53, false, 0 } }) {
        std::vector<ObjectRecord> objects;
        ProjectText::Values values;
        auto failure = ProjectText::read(cutTo(c.fields), objects, values);
        EXPECT_EQ(!failure, c.reads) << c.fields << " fields";
        if (failure) {
            EXPECT_EQ(failure->number, 9) << c.fields;
            // The statement is the one-based number of the field that failed: with 53 fields the
            // 54th is the first one missing, and the damaged Left below, index 2, gives 3.
            EXPECT_EQ(failure->statement, 54) << c.fields;
            continue;
        }
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].Left, -6.0f);
        EXPECT_EQ(objects[0].Top, 2.0f);
        EXPECT_EQ(objects[0].FillColor, 65535);
        EXPECT_TRUE(objects[0].Locked);
        EXPECT_EQ(objects[0].ShadowX, c.shadowX) << c.fields << " fields";
        EXPECT_EQ(objects[0].Filename, "C:\\p\\shot.png");
        EXPECT_EQ(values.CanvasWidth, 800);
        EXPECT_EQ(values.GroupCounter, 4);
    }

    std::string notHex = cutTo(56);
    // The replacement is as long as the original, so only the one digit is wrong and the field
    // count stays 56.
    notHex.replace(notHex.find("FFFFFFFA"), 8, "FFFFFFFX");
    std::vector<ObjectRecord> objects;
    ProjectText::Values values;
    auto failure = ProjectText::read(notHex, objects, values);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, 13);
    EXPECT_EQ(failure->statement, 3);
    // The magic matches in any letter case and may be followed by other bytes, but a shorter text
    // does not match.
    EXPECT_TRUE(ProjectText::hasMagic("CAPSILO"));
    EXPECT_TRUE(ProjectText::hasMagic("CapSilo\x01"));
    EXPECT_FALSE(ProjectText::hasMagic("capsil"));
}
