/*
 * Builds small language files byte by byte and checks how texts are looked up in them by number,
 * also when a file is damaged, missing, changed or named outside its folder. The fixture points
 * the program folder to a temporary one, and the lookup reads from Lang below it. Message boxes
 * are not shown but collected in a list, which tells a lookup that failed with a message from one
 * that stayed silent. Program folder and message box handler are shared by the process, so they
 * are saved before each test and restored after it.
 */
#include "app/foundation/ModLanguage.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using capsilo::test::TempDir;
using capsilo::test::writeFile;
using ModLanguage::GetLangString;
using ModLanguage::IsLanguageFileName;

namespace {

namespace fs = std::filesystem;

// One text entry: a 16-bit count, then one 16-bit unit per Windows-1252 byte.
std::string entry(const std::string& ansi)
{
    // Only the low byte of the count is filled, so a text may have at most 255 bytes. "Eins"
    // becomes 04 00 45 00 69 00 6E 00 73 00, ten bytes; an empty text is just two zero bytes.
    std::string bytes { static_cast<char>(ansi.size()), '\0' };
    for (char c : ansi)
        bytes += std::string { c, '\0' };
    return bytes;
}

// A language file by hand: one byte, a resource data entry with code page 1252,
// then the text area.
std::string languageFile(const std::string& texts)
{
    // The length 16 is needed because the literal contains zeros. E4 04 is 1252 with the low byte
    // first. The texts start at offset 17.
    return std::string(1, '\0') + std::string("\x10\0\0\0\x20\0\0\0\xE4\x04\0\0\0\0\0\0", 16) + texts;
}

struct Message {
    std::string prompt;
    int style;
    std::string title;
};

class LanguageTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = platform::core::programFolder();
        platform::core::setProgramFolder(program_.path().string());
        // Answers OK at once, so no test waits for a user. The handler holds a pointer to this
        // fixture and must be gone before the fixture is, which TearDown sees to.
        savedHandler_ = platform::ui::setMsgBoxHandler(
            [this](const std::string& prompt, int style, const std::string& title) {
                messages.push_back({ prompt, style, title });
                return static_cast<int>(platform::ui::vbOK);
            });
    }
    void TearDown() override
    {
        platform::ui::setMsgBoxHandler(savedHandler_);
        platform::core::setProgramFolder(savedFolder_);
    }

    // The name is joined as it is, so "../outside.dll" lands beside the Lang folder.
    void install(const std::string& bytes, const std::string& name = "test.dll")
    {
        writeFile(program_ / "Lang" / name, bytes);
    }
    std::string path(const std::string& name = "test.dll") const
    {
        return (program_.path() / "Lang" / name).string();
    }
    std::string notFound(const std::string& name = "test.dll") const
    {
        return "Ressource Datei " + path(name) + " nicht gefunden!";
    }
    // Empties the list first, so that afterwards it holds only the messages of this one call.
    std::string lookUp(int32_t id, const std::string& file = "test.dll")
    {
        messages.clear();
        return GetLangString(id, file);
    }

    std::vector<Message> messages;

private:
    TempDir program_;
    std::string savedFolder_;
    platform::ui::MsgBoxHandler savedHandler_;
};

TEST_F(LanguageTexts, WalksFillSkipAndEndOfTexts)
{
    // 1 ends a four-byte block and is followed by the fill "PA"; "))" skips itself
    // and three bytes; 5 is empty and ends the texts.
    install(languageFile(entry("Null") + entry("Eins") + "PA" + entry("Zwei") + "))xyz" + entry("Drei")
        + entry("K\xE4se") + entry("") + entry("Sechs")));
    struct Case {
        const char* shows;
        int32_t id;
        std::string text;
        bool message;
    };
    // An empty text has two meanings here: running into the end of the texts shows the message,
    // while a number above 800 gives nothing without one.
    const Case cases[] = {
        { "number 0 is the first text", 0, "Null", false },
        { "a text before the fill", 1, "Eins", false },
        { "the fill PA leads to the next number", 2, "Zwei", false },
        { "two brackets skip five bytes", 3, "Drei", false },
        { "the unit 00E4 is a-umlaut", 4, "Käse", false },
        { "an empty text ends the texts", 5, "", true },
        { "no number after the end", 6, "", true },
        { "a negative number walks to the end", -1, "", true },
        { "numbers above 800 are never found", 801, "", false },
    };
    for (const Case& c : cases) {
        int32_t id = c.id;
        EXPECT_EQ(lookUp(id), c.text) << c.shows;
        EXPECT_EQ(id, c.id) << c.shows;
        // Stops the test on a wrong count, because the first message is read right below.
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.shows;
        if (c.message) {
            EXPECT_EQ(messages[0].prompt, notFound()) << c.shows;
            EXPECT_EQ(messages[0].style, platform::ui::vbOKOnly) << c.shows;
            EXPECT_EQ(messages[0].title, platform::core::programTitle()) << c.shows;
        }
    }
}

TEST_F(LanguageTexts, WalksAtMost801Texts)
{
    // The numbers run from 0 to 801, one text more than is walked. Neighbours differ, so reading
    // one text too far or too short at 800 would give "b". With -1 a walk beyond 801 texts would
    // reach the end of the file and show the message.
    std::string texts;
    for (int n = 0; n < 802; ++n)
        texts += entry(n % 2 ? "b" : "a");
    install(languageFile(texts));
    EXPECT_EQ(lookUp(800), "a");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(lookUp(-1), "");
    EXPECT_TRUE(messages.empty()) << "801 texts without a match end without a message";
}

TEST_F(LanguageTexts, DamagedFilesShowTheMessage)
{
    struct Case {
        const char* shows;
        std::string bytes;
        int32_t id;
        std::string text;
    };
    const std::string twoTexts = entry("Null") + entry("Eins");
    // 39 bytes: 17 before the texts, ten for each text and two for the empty one. The first 30
    // therefore end just after the count of "Eins" and one byte of its first unit.
    const std::string full = languageFile(twoTexts + entry(""));
    const Case cases[] = {
        { "an empty file", "", 0, "" },
        { "no code page 1252 anywhere", std::string(64, 'x'), 0, "" },
        { "a code page followed by another one is no start",
            std::string("\0\xE4\x04", 3) + std::string(14, '\0') + "\xE4" + std::string(40, '\x01'), 0, "" },
        { "a code page in the last 16 bytes", std::string("\0\xE4\x04", 3) + std::string(10, '\0'), 0, "" },
        { "a file cut inside a text", full.substr(0, 30), 1, "" },
        { "a count that runs past the end", languageFile(std::string("\xFF\0A\0", 4)), 0, "" },
        { "the last text ends the file", languageFile(entry("Null")), 0, "" },
        { "one zero byte after the last text is enough", languageFile(entry("Null") + '\0'), 0, "Null" },
        { "the end of the file ends the texts", languageFile(twoTexts + '\0'), 2, "" },
    };
    // The files replace each other under one name, and a file is read again when its size or time
    // changes. All of them differ in size, so no row depends on the clock to be noticed.
    for (const Case& c : cases) {
        install(c.bytes);
        EXPECT_EQ(lookUp(c.id), c.text) << c.shows;
        EXPECT_EQ(messages.size(), c.text.empty() ? 1u : 0u) << c.shows;
    }
}

TEST_F(LanguageTexts, MissingFileShowsTheMessageOnEveryCall)
{
    messages.clear();
    // Calls the function directly, because lookUp would drop the messages of the calls before.
    for (int32_t id = 0; id < 3; ++id)
        EXPECT_EQ(GetLangString(id, "nosuch.dll"), "");
    ASSERT_EQ(messages.size(), 3u);
    for (const Message& m : messages)
        EXPECT_EQ(m.prompt, notFound("nosuch.dll"));
}

TEST_F(LanguageTexts, ProgramFolderAtTheRootKeepsOneSeparator)
{
    // This folder already ends in a separator; adding another would give "//Lang". The lookup then
    // goes to the real root, hence the unlikely file name.
    platform::core::setProgramFolder("/");
    lookUp(0, "capsilo-no-such-language.dll");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].prompt, "Ressource Datei /Lang/capsilo-no-such-language.dll nicht gefunden!");
}

TEST_F(LanguageTexts, NamesOutsideTheLangFolderAreNotLanguageFiles)
{
    const std::string file = languageFile(entry("Null") + entry(""));
    // The files really exist at all three places, so the two outside names are refused for their
    // form and not because nothing is found.
    install(file, "german.dll");
    install(file, "../outside.dll");
    install(file, "sub/inner.dll");
    struct Case {
        const char* name;
        bool isLanguageFile;
    };
    const Case cases[] = {
        { "german.dll", true },
        { "../outside.dll", false },
        { "sub/inner.dll", false },
        { "sub\\inner.dll", false },
        { "..", false },
        { "", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLanguageFileName(c.name), c.isLanguageFile) << c.name;
        EXPECT_EQ(lookUp(0, c.name), c.isLanguageFile ? "Null" : "") << c.name;
        ASSERT_EQ(messages.size(), c.isLanguageFile ? 0u : 1u) << c.name;
        if (!c.isLanguageFile) {
            EXPECT_EQ(messages[0].prompt, notFound(c.name)) << c.name;
        }
    }
}

TEST_F(LanguageTexts, RereadsAChangedFile)
{
    install(languageFile(entry("Alt") + entry("")));
    EXPECT_EQ(lookUp(0), "Alt");

    // Same size: only the modification time tells the new bytes apart.
    install(languageFile(entry("Neu") + entry("")));
    // Two writes in quick succession may get the same time, so it is moved on by hand.
    fs::last_write_time(path(), fs::last_write_time(path()) + std::chrono::seconds(2));
    EXPECT_EQ(lookUp(0), "Neu");

    const auto time = fs::last_write_time(path());
    install(languageFile(entry("L\xE4nger") + entry("")));
    // Now the other way round: the old time is put back, and only the longer text, six characters
    // instead of three, gives the change away.
    fs::last_write_time(path(), time);
    EXPECT_EQ(lookUp(0), "Länger");

    // A text read earlier must not outlive its file.
    fs::remove(path());
    EXPECT_EQ(lookUp(0), "");
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
