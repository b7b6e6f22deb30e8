// Project files against an independent reader and writer of the format
// (project_format.py): what it reads of ours, and ours of its.
#include "CanvasHost.h"

#include "platform/core/Locale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Holds what the script's dump prints. Fields are keyed by object and field number as text, so "3
// 18" is field 18 of the fourth object.
struct Dump {
    // Entry k: its name and size.
    std::vector<std::pair<std::string, size_t>> entries;
    // "object field" to the field's bytes.
    std::map<std::string, std::string> fields;
    std::string field(int object, int number) const
    {
        // The marker keeps a missing field apart from one that is present but empty, such as field
        // 33 of an object without a file.
        auto it = fields.find(std::to_string(object) + " " + std::to_string(number));
        return it == fields.end() ? "<none>" : it->second;
    }
    size_t fieldCount(int object) const
    {
        // Counts from field 0 and stops at the first gap, so 56 means that fields 0 to 55 are all
        // there.
        size_t n = 0;
        while (fields.count(std::to_string(object) + " " + std::to_string(n)))
            ++n;
        return n;
    }
};

std::string unhex(const std::string& hex)
{
    std::string out;
    // An empty value is printed as "-", because reading word by word would skip an empty one and
    // shift the rest of the line.
    if (hex == "-")
        return out;
    // Two digits make one byte: "7A" becomes 'z'. A single digit left at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string script()
{
    // Ends in a space so that a caller can append the subcommand directly.
    return std::string("/usr/bin/python3 ") + CAPSILO_TEST_DATA_DIR + "/project_format.py ";
}

Dump dumpOf(const fs::path& project)
{
    int rc = -1;
    std::istringstream lines(capsilo::test::runCommand(script() + "dump '" + project.string() + "'", &rc));
    // ASSERT_EQ would not compile here, since it returns without a value and this function returns
    // a Dump.
    EXPECT_EQ(rc, 0);
    Dump dump;
    std::string kind;
    // Names and values arrive in hex, so spaces and line breaks inside them cannot split a word.
    while (lines >> kind) {
        if (kind == "entry") {
            std::string k, name, first;
            size_t size = 0;
            // The entry's number and its first bytes are read only to get past them. Leaving them
            // out would put the stream in the middle of a line.
            lines >> k >> name >> size >> first;
            dump.entries.emplace_back(unhex(name), size);
        } else {
            std::string object, number, value;
            lines >> object >> number >> value;
            dump.fields[object + " " + number] = unhex(value);
        }
    }
    return dump;
}

class ProjectFormatTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        draw().DataFolder = (dir / "data").string();
        // Decides how fractions are written: 10.5 is saved as "10,5".
        platform::core::setUserLocale(platform::core::Locale::german());
    }
    ObjectRecord& add(int32_t kind, float left, float top, const std::string& file = {})
    {
        ObjectRecord& o = draw().objects().append();
        o.ObjectType = kind;
        o.Left = left;
        o.Top = top;
        o.Width = 30;
        o.Height = 40;
        o.Filename = file;
        return o;
    }
    capsilo::test::TempDir dir;
};

} // namespace

TEST_F(ProjectFormatTest, TheForeignReaderReadsWhatTheCanvasWrote)
{
    // 70000 is above 65535, so the length does not fit in 16 bits and has to be written in its
    // longer form.
    const std::string big(70000, 'b');
    capsilo::test::writeFile(dir / "big.png", big);
    capsilo::test::writeFile(dir / "one.png", "one");
    const int32_t kinds[] = { KindLine, KindRectangle, KindEllipse, KindText, KindImage, KindRoundRect,
        KindCallout, KindArrow, KindBezierArrow };
    // These nine take indexes 0 to 8, all without a file. The three pictures added later are 9, 10
    // and 11.
    for (int32_t kind : kinds)
        add(kind, -5.6f, 2.5f);
    // Index 3 is the KindText entry of the list above.
    ObjectRecord& text = draw().objects()[3];
    text.Text = "zwei\r\nZeilen";
    text.FontSize = 10.5f;
    text.FontBold = true;
    text.FillColor = 65535;
    text.BorderColor = 65535;
    text.Locked = true;
    text.AddShadow = true;
    add(KindImage, 3.5f, 0, (dir / "big.png").string());
    add(KindImage, 1, 1, (dir / "one.png").string());
    add(KindImage, 2, 2, (dir / "one.png").string());
    draw().BackColor(0x8000000F);
    const fs::path project = dir / "ours.cap";
    draw().SaveProjects(project.string());

    const Dump dump = dumpOf(project);
    ASSERT_EQ(dump.entries.size(), 4u) << "the text and one entry per object with a file";
    EXPECT_EQ(dump.entries[0].first, (dir / "ours.TMP").string());
    EXPECT_EQ(dump.entries[1].second, big.size()) << "the escaped length";
    EXPECT_EQ(dump.entries[2].first, dump.entries[3].first) << "two objects on one file";
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dump.fieldCount(i), 56u) << "object " << i;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(dump.field(static_cast<int>(i), 0), std::to_string(kinds[i]));
        // -5.6 rounds to -6, which is FFFFFFFA as a 32-bit hex value. Field 1 is decimal, and
        // there 2.5 goes down to 2, while 3.5 below goes up to 4.
        EXPECT_EQ(dump.field(static_cast<int>(i), 2), "FFFFFFFA") << "Left -5.6";
        EXPECT_EQ(dump.field(static_cast<int>(i), 1), "2") << "Top 2.5, half to even";
        EXPECT_EQ(dump.field(static_cast<int>(i), 6), "8000000F") << "the back colour";
        EXPECT_EQ(dump.field(static_cast<int>(i), 33), "") << "an object without a file";
    }
    EXPECT_EQ(dump.field(9, 1), "0");
    EXPECT_EQ(dump.field(9, 2), "4") << "Left 3.5, half to even";
    EXPECT_EQ(dump.field(3, 7), "FFFF");
    EXPECT_EQ(dump.field(3, 9), "FFFF");
    EXPECT_EQ(dump.field(3, 13), "10,5") << "the German decimal comma";
    // True appears in two forms: here as decimal -1, and in fields 37 and 51 as the hex of the
    // same value cut to 16 bits, FFFF.
    EXPECT_EQ(dump.field(3, 14), "-1");
    EXPECT_EQ(dump.field(3, 18), "zwei\r\nZeilen");
    EXPECT_EQ(dump.field(3, 37), "FFFF") << "Locked at 16 bits";
    EXPECT_EQ(dump.field(3, 51), "FFFF") << "AddShadow at 16 bits";
    EXPECT_EQ(dump.field(9, 33), (dir / "big.png").string());
    EXPECT_EQ(dump.field(10, 33), dump.field(11, 33));
    // Hex for 1024 and 768.
    EXPECT_EQ(dump.field(0, 30), "400");
    EXPECT_EQ(dump.field(0, 31), "300");
}

TEST_F(ProjectFormatTest, TheForeignWritersProjectOpensAndSavesBackFieldByField)
{
    const fs::path theirs = dir / "theirs.cap";
    int rc = -1;
    capsilo::test::runCommand(script() + "write '" + theirs.string() + "'", &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(draw().OpenProjects(theirs.string())) << "the magic in capitals";
    ASSERT_EQ(draw().ObjectQty(), 2);
    const ObjectRecord& rect = draw().objects()[0];
    // The point is accepted although the German locale is set, so reading is more lenient than
    // writing.
    EXPECT_EQ(rect.FontSize, 10.5f) << "a real with a point";
    // The letter e is written as \x65 because a hex escape takes in each hex digit that follows
    // it.
    EXPECT_EQ(rect.Text, "Gr\xC3\xBC\xC3\x9F\x65\r\nzwei");
    EXPECT_EQ(rect.FillColor, 65535);
    EXPECT_EQ(rect.ShadowX, 4);
    const ObjectRecord& image = draw().objects()[1];
    EXPECT_EQ(image.Left, -5.0f);
    // The record ends at field 53, so fields 54 and 55 are absent and read as 0.
    EXPECT_EQ(image.ShadowX, 0) << "54 fields";
    EXPECT_EQ(image.ShadowY, 0);
    EXPECT_EQ(image.Filename, (dir / "data" / "temp" / "fremd.png").string());
    // 76800 bytes, again more than 16 bits can count, this time read from a length the script
    // wrote.
    EXPECT_EQ(fs::file_size(image.Filename), 256u * 300);
    EXPECT_EQ(draw().CanvasWidth(), 640);
    EXPECT_EQ(draw().CanvasHeight(), 480);

    const fs::path ours = dir / "again.cap";
    draw().SaveProjects(ours.string());
    const Dump before = dumpOf(theirs), after = dumpOf(ours);
    // Starts from what the foreign file holds and changes just the fields that an open and a save
    // are expected to alter: the decimal sign, the unpacked path and the two fields that were
    // absent.
    std::map<std::string, std::string> want = before.fields;
    want["0 13"] = "10,5";
    want["1 33"] = image.Filename;
    want["1 54"] = "0";
    want["1 55"] = "0";
    // The open's redraw puts every object's CallY1 and CallY3 on its bottom edge.
    want["0 43"] = want["0 45"] = "3C";
    want["1 43"] = want["1 45"] = "37";
    for (const auto& [key, value] : want)
        EXPECT_EQ(after.fields.count(key) ? after.fields.at(key) : "<none>", value)
            << "object and field " << key;
    // The loop looks only at expected keys, so a field too many would show only in this count.
    EXPECT_EQ(after.fields.size(), want.size());
    ASSERT_EQ(after.entries.size(), 2u);
    EXPECT_EQ(after.entries[1].second, 256u * 300);
}
