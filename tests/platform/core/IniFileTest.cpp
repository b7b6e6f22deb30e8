/*
 * Writes small ini files and checks which value a section and key lead to, then checks reading the
 * start of a file. The file content is Windows-1252, while names and values are passed and
 * returned as UTF-8. A lookup that finds nothing gives an empty text and no error, whether the
 * key, the section or the file is missing. readFileStart does tell the difference: it gives
 * nullopt for what it cannot read.
 */
#include "platform/core/IniFile.h"
#include "platform/core/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace platform::core;

namespace {

struct IniCase {
    const char* name;
    std::string file; // Windows-1252
    std::string section;
    std::string key;
    // Empty also where the key is not to be found.
    std::string value;
};

// Where a name occurs twice the first one wins, and sections are not merged: b in the second [s]
// stays unseen. Only the first = of a line separates, so k=a=[b] has the value a=[b]. Blanks are
// trimmed within dropped quotes as well.
const IniCase kIniCases[] = {
    { "blanks around names and values are trimmed", "  [ S ]  \n\t k \t=  v w \t\n", "S", "k", "v w" },
    { "names ignore case", "[Sec]\nKey=v\n", "sEC", "kEY", "v" },
    { "Windows-1252 letters ignore case", "[H\xD6HE]\n\xC4=\xFC\n", "höhe", "ä", "ü" },
    { "CR LF line ends", "[s]\r\nk=v\r\n", "s", "k", "v" },
    { "one pair of enclosing quotes is dropped", "[s]\nk=\" a \"\n", "s", "k", "a" },
    { "single quotes too", "[s]\nk='a'\n", "s", "k", "a" },
    { "unpaired quotes stay", "[s]\nk=\"a\n", "s", "k", "\"a" },
    { "the first key of a name counts", "[s]\nk=1\nk=2\n", "s", "k", "1" },
    { "the first section of a name counts", "[s]\na=1\n[t]\n[s]\nb=2\n", "s", "b", "" },
    { "comment lines are no keys", "[s]\n;k=1\n", "s", ";k", "" },
    { "keys before any section belong to none", "k=1\n[s]\n", "s", "k", "" },
    { "a line without = is no key", "[s]\nk\n", "s", "k", "" },
    { "a missing section", "[s]\nk=1\n", "t", "k", "" },
    { "a value may hold = and [", "[s]\nk=a=[b]\n", "s", "k", "a=[b]" },
    { "a key in the last line without a line end", "[s]\nk=v", "s", "k", "v" },
    { "a section without its bracket runs to the line end", "[s\nk=v\n", "s", "k", "v" },
};

} // namespace

TEST(IniFile, LooksUpValuesAsProfileStringsDo)
{
    capsilo::test::TempDir dir;
    for (const IniCase& c : kIniCases) {
        SCOPED_TRACE(c.name);
        // Each round overwrites the same file, and a new IniFile is made to read it.
        capsilo::test::writeFile(dir / "t.ini", c.file);
        EXPECT_EQ(IniFile((dir / "t.ini").string()).value(c.section, c.key), c.value);
    }
}

TEST(IniFile, ValuesAreCutAt1023Characters)
{
    capsilo::test::TempDir dir;
    // The cut comes before the trimming. The first 1023 characters are 1022 letters and the blank,
    // and the blank then goes, which leaves 1022.
    capsilo::test::writeFile(
        dir / "t.ini", "[s]\nk=" + std::string(1022, 'a') + " b" + std::string(100, 'c') + "\n");
    EXPECT_EQ(IniFile((dir / "t.ini").string()).value("s", "k"), std::string(1022, 'a'));
}

TEST(IniFile, MissingFileReadsAsEmpty)
{
    capsilo::test::TempDir dir;
    EXPECT_EQ(IniFile((dir / "none.ini").string()).value("s", "k"), "");
    // A folder in place of the file reads as empty too.
    EXPECT_EQ(IniFile(dir.path().string()).value("s", "k"), "");
}

TEST(FileBytes, ReadsTheStartOfRegularFilesOnly)
{
    capsilo::test::TempDir dir;
    capsilo::test::writeFile(dir / "f", "abcdef");
    // The limit is a maximum: 4 cuts the six bytes, while 100 gives just what is there.
    EXPECT_EQ(readFileStart((dir / "f").string(), 4), "abcd");
    EXPECT_EQ(readFileStart((dir / "f").string(), 100), "abcdef");
    EXPECT_EQ(readFileStart(dir.path().string(), 4), std::nullopt);
    EXPECT_EQ(readFileStart((dir / "missing").string(), 4), std::nullopt);
    // Passed on as a C string this name would end at the f, so it must be refused and not
    // shortened.
    EXPECT_EQ(readFileStart(std::string("f\0g", 3), 4), std::nullopt);
}
