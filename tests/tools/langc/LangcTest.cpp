/*
 * Runs the program at LANGC_PATH on sources of numbered texts and checks the resource file it
 * writes. Good output is read back by ModLanguage and listed and extracted by wrestool, whose
 * bytes are compared with a table built here. Faulty sources must give exit code 1, a message and
 * an untouched output. sourceOf() numbers texts by their index, so texts[n] is what number n must
 * read back as.
 */
#include "app/foundation/ModLanguage.h"
#include "platform/core/Cp1252.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using capsilo::test::readFile;
using capsilo::test::runCommand;
using capsilo::test::TempDir;
using capsilo::test::writeFile;
using platform::core::fromAnsi;

namespace {

namespace fs = std::filesystem;

struct LangcRun {
    int exitCode = -1;
    std::string output; // stdout and stderr
};

// The paths stand in single quotes for the shell, so spaces do no harm but a quote character
// would. 2>&1 puts error messages into output as well.
LangcRun langc(const fs::path& source, const fs::path& output)
{
    LangcRun run;
    run.output = runCommand(
        std::string("'") + LANGC_PATH + "' '" + source.string() + "' '" + output.string() + "' 2>&1",
        &run.exitCode);
    return run;
}

// A source with one line a text, numbered from 0; the texts are Windows-1252 bytes.
std::string sourceOf(const std::vector<std::string>& texts)
{
    std::string source;
    for (size_t n = 0; n < texts.size(); ++n)
        source += std::to_string(n) + "\t" + fromAnsi(texts[n]) + "\n";
    return source;
}

// "Text <n>" filled up to `length` characters.
std::string textOfLength(size_t n, size_t length)
{
    std::string text = "Text " + std::to_string(n) + " ";
    // This cuts as well as fills: "Text 39 " already has 8 characters, so a shorter length would
    // eat into the number that tells the texts apart.
    text.resize(length, 'x');
    return text;
}

// The string table of one block as the format has it: 16 counted strings.
std::string stringTable(const std::vector<std::string>& texts, size_t block)
{
    // Each string is its length and then its characters, 2 bytes apiece with the low byte first;
    // numbers beyond the texts become length 0. With 40 texts block 1 holds 16 to 31, and block 2
    // holds 32 to 39 and 8 empty strings. Bytes are widened, not converted to Unicode: 0x80, the
    // euro sign in Windows-1252, is stored as 80 00.
    std::string table;
    for (size_t n = block * 16; n < block * 16 + 16; ++n) {
        const std::string text = n < texts.size() ? texts[n] : "";
        table += std::string { static_cast<char>(text.size()), '\0' };
        for (char c : text)
            table += std::string { c, '\0' };
    }
    return table;
}

TEST(Langc, EveryNumberAndEveryCharacterReadsBack)
{
    // Every Windows-1252 byte but the line feed, inside texts; number 799 has the
    // longest text there is, in two-byte UTF-8 characters.
    std::vector<std::string> texts;
    for (int n = 0; n < 800; ++n) {
        int byte = 1 + n % 254;
        // Steps over the line feed, byte 10: n = 8 gives 9, n = 9 gives 11 and n = 253 gives 255.
        // The closing " end" keeps byte 13 off the line's end, where langc reads a carriage return
        // as part of the line break.
        byte += byte >= '\n';
        texts.push_back("Text " + std::to_string(n) + " " + static_cast<char>(byte) + " end");
    }
    texts[799] = std::string(255, '\xE9');

    TempDir program;
    writeFile(program / "german.txt", sourceOf(texts));
    fs::create_directory(program / "Lang");
    const LangcRun run = langc(program / "german.txt", program / "Lang" / "german.dll");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");

    std::vector<std::string> messages;
    // The reader reports a missing text by message box; this records the prompt and answers OK.
    const auto savedHandler
        = platform::ui::setMsgBoxHandler([&](const std::string& prompt, int, const std::string&) {
              messages.push_back(prompt);
              return static_cast<int>(platform::ui::vbOK);
          });
    const std::string savedFolder = platform::core::programFolder();
    platform::core::setProgramFolder(program.path().string());
    for (int32_t n = 0; n < 800; ++n)
        ASSERT_EQ(ModLanguage::GetLangString(n, "german.dll"), fromAnsi(texts[n])) << "number " << n;
    EXPECT_TRUE(messages.empty());
    int32_t next = 800;
    EXPECT_EQ(ModLanguage::GetLangString(next, "german.dll"), "");
    EXPECT_EQ(messages.size(), 1u) << "the texts end after 799";
    platform::core::setProgramFolder(savedFolder);
    platform::ui::setMsgBoxHandler(savedHandler);
}

TEST(Langc, WrestoolSeesStringTablesOfTheLanguage)
{
    std::vector<std::string> texts;
    // 40 texts fill blocks 0 and 1 and half of block 2, which wrestool names 1 to 3; its -n2 is
    // therefore stringTable's block 1.
    for (size_t n = 0; n < 40; ++n)
        texts.push_back(textOfLength(n, 8 + n % 5) + "\xE4\x80");
    TempDir dir;
    struct Case {
        const char* source;
        int language;
    };
    // Only the file names can tell langc the language, as the texts are the same in each case; an
    // unknown name gives 0.
    const Case cases[] = { { "german.txt", 1031 }, { "english.txt", 1033 }, { "klingon.txt", 0 } };
    for (const Case& c : cases) {
        writeFile(dir / c.source, sourceOf(texts));
        const fs::path dll = dir / (std::string(c.source) + ".dll");
        const LangcRun run = langc(dir / c.source, dll);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        int exitCode = -1;
        const std::string list = runCommand("wrestool -l '" + dll.string() + "' 2>&1", &exitCode);
        ASSERT_EQ(exitCode, 0) << list;
        std::string expected;
        for (int block = 1; block <= 3; ++block)
            expected += "--type=6 --name=" + std::to_string(block) + " --language="
                + std::to_string(c.language) + " [type=string offset=0x[0-9a-f]+ size=[0-9]+]\n";
        EXPECT_TRUE(std::regex_match(list, std::regex(expected))) << c.source << ":\n" << list;

        const std::string block2 = runCommand("wrestool -x -R -t6 -n2 '" + dll.string() + "'", &exitCode);
        EXPECT_EQ(block2, stringTable(texts, 1)) << c.source;
    }

    const fs::path again = dir / "again.dll";
    ASSERT_EQ(langc(dir / "german.txt", again).exitCode, 0);
    EXPECT_EQ(readFile(again), readFile(dir / "german.txt.dll")) << "the same source gives the same bytes";
}

TEST(Langc, MovesOffsetsThatLookLikeTheCodePage)
{
    // 46 tables of 1300 bytes and one of 452 put the 48th table at address 0x104E4
    // (bytes E4 04 01 00), which the reader would take for a code page.
    std::vector<std::string> texts;
    for (size_t n = 0; n < 800; ++n) {
        const size_t block = n / 16;
        // Ten texts of 40 and six of 39 make 634 characters, so a table has 32 + 1268 = 1300
        // bytes; two of 14 and fourteen of 13 make 210, so block 46 has 452. Laid end to end, that
        // puts block 47 at 60252 bytes after block 0.
        const size_t length = block < 46 ? (n % 16 < 10 ? 40 : 39)
            : block == 46                ? (n % 16 < 2 ? 14 : 13)
                                         : 10;
        texts.push_back(textOfLength(n, length));
    }
    TempDir dir;
    writeFile(dir / "german.txt", sourceOf(texts));
    const LangcRun run = langc(dir / "german.txt", dir / "german.dll");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string bytes = readFile(dir / "german.dll");
    for (size_t n = 0; n < texts.size(); ++n) {
        const auto text = ModLanguage::ReadLangText(bytes, static_cast<int32_t>(n));
        ASSERT_EQ(text.status, ModLanguage::LangText::Status::Found) << "number " << n;
        ASSERT_EQ(text.ansi, texts[n]) << "number " << n;
    }
}

TEST(Langc, RefusesFaultySources)
{
    std::vector<std::string> table1252; // 610 characters: 32 + 1220 bytes
    for (size_t n = 0; n < 16; ++n)
        table1252.push_back(textOfLength(n, n == 15 ? 40 : 38));
    // shows labels a failure; message has to follow the source's path in the output but may be
    // just the start of a longer one.
    struct Case {
        const char* shows;
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        { "a line without a tab", "0\tNull\n1 Eins\n",
            "line 2: expected a number, a tab and the text, found no tab" },
        { "a number with letters", "0\tNull\n1a\tEins\n", "line 2: expected a number, a tab and the text" },
        { "a negative number", "-1\tText\n", "line 1: expected a number" },
        { "an empty text", "0\tNull\r\n1\t\r\n", "line 2: the text of number 1 is empty" },
        { "a duplicate number", "0\ta\n1\tb\n\n1\tc\n", "line 4: number 1 was already given on line 2" },
        { "a gap in the numbers", "0\ta\n2\tc\n", "line 2: number 2 follows a gap: number 1 is missing" },
        { "no number 0", "2\tc\n", "line 1: number 2 follows a gap: numbers 0 to 1 are missing" },
        { "a number above 800", "0\ta\n801\tb\n", "line 2: number 801 is above 800" },
        { "a character outside Windows-1252", "0\tOhm \xCE\xA9\n",
            "line 1: the character \"\xCE\xA9\" (U+03A9) of number 0 is not a Windows-1252 character" },
        { "malformed UTF-8", "0\tab\xC3(\n", "line 1: the text is not valid UTF-8" },
        { "a zero character", std::string("0\ta\0b\n", 6),
            "line 1: the text of number 0 holds the character U+0000" },
        { "a text over 255 characters", "0\t" + fromAnsi(std::string(256, '\xE9')) + "\n",
            "line 1: the text of number 0 has 256 characters; at most 255 fit" },
        { "an a-umlaut where the reader tests for a further code page", "0\tabc\xC3\xA4\n",
            "line 1: character 4 (\"\xC3\xA4\") of number 0 lies 8 bytes into the texts" },
        { "a length of 228 where the reader tests for a further code page",
            "0\tabc\n1\t" + std::string(228, 'y') + "\n", "line 2: the length 228 of number 1 lies 8 bytes" },
        { "a string table of 1252 bytes", sourceOf(table1252),
            "lines 1 to 16: the numbers 0 to 15 make a string table of 1252 bytes" },
        { "an empty source", "\n", "no texts" },
    };
    TempDir dir;
    const fs::path output = dir / "german.dll";
    // A refused source must leave an earlier output alone, so this content is checked after each
    // case.
    writeFile(output, "the previous file");
    for (const Case& c : cases) {
        writeFile(dir / "german.txt", c.source);
        const LangcRun run = langc(dir / "german.txt", output);
        EXPECT_EQ(run.exitCode, 1) << c.shows;
        EXPECT_NE(
            run.output.find("langc: " + (dir / "german.txt").string() + ": " + c.message), std::string::npos)
            << c.shows << ": " << run.output;
        EXPECT_EQ(readFile(output), "the previous file") << c.shows;
    }
    // The two are the output and the source, which each case overwrites.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "no temporary file is left behind";

    const LangcRun missing = langc(dir / "nosuch.txt", output);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot read the file"), std::string::npos) << missing.output;
}

} // namespace
