/*
 * Checks the helpers for file times, extensions, zero padding, existence, path shortening and the
 * user name, mostly with tables of inputs and expected results. The tests that need files make
 * real ones in a temporary folder. The file time tests share a fixture that fixes the time zone
 * and holds the output times, so that a failed read can be shown to leave them untouched. Lengths
 * are counted in characters, not in UTF-8 bytes, and several rows exist only to tell the two
 * apart.
 */
#include "app/foundation/ModFileOperations.h"
#include "app/foundation/ModFolderExits.h"
#include "app/foundation/ModHelperFuctions.h"
#include "app/foundation/ModShortPath.h"
#include "app/foundation/ModUserName.h"

#include "platform/core/Cp1252.h"
#include "tests/app/foundation/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace capsilo::test;
using platform::core::DateTime;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh object, so the zone is set and the times are back at their start value
// before every test; the zone is restored when the object goes.
class FileDates : public ::testing::Test {
protected:
    // Central European time, so that local conversion and summer time show.
    ScopedEnv zone { "TZ", "CET-1CEST,M3.5.0,M10.5.0/3" };
    TempDir dir;
    // Must stand before the three times, which copy it: members are initialised in the order of
    // their declaration.
    const DateTime unset { 1990, 1, 1, 1, 1, 1 };
    DateTime created = unset, accessed = unset, written = unset;

    bool read(const std::string& path)
    {
        return ModFileOperations::GetFileDates(path, created, accessed, written);
    }
    // Compares with the start value, so it only means something while no read has succeeded in the
    // same test.
    void expectUnchanged(const char* why) const
    {
        EXPECT_EQ(created, unset) << why;
        EXPECT_EQ(accessed, unset) << why;
        EXPECT_EQ(written, unset) << why;
    }
};

} // namespace

TEST_F(FileDates, ReadsLocalTimesToTheSecond)
{
    // A birth time cannot be set by hand, so it is enclosed between two clock readings. The second
    // one comes after utimensat, which moves the status change time, so the bounds also hold where
    // that time stands in for the creation.
    const DateTime before = DateTime::now();
    const fs::path file = dir / "Bild.png";
    writeFile(file, "x");
    // 2009-02-13 23:31:30.75 UTC and 2024-07-01 12:00:00.5 UTC
    const timespec times[2] = { { 1234567890, 750000000 }, { 1719835200, 500000000 } };
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    const DateTime after = DateTime::now();

    ASSERT_TRUE(read(file));
    // The first entry of times is the access, the second the last write. In February the zone is
    // one hour ahead, so 23:31:30 UTC becomes 00:31:30 on the next day; in July it is two, so
    // 12:00 becomes 14:00. The fraction .75 is cut off, not rounded up to second 31.
    EXPECT_EQ(accessed, (DateTime { 2009, 2, 14, 0, 31, 30 }));
    EXPECT_EQ(written, (DateTime { 2024, 7, 1, 14, 0, 0 }));
    EXPECT_GE(created.toDate().value, before.toDate().value);
    EXPECT_LE(created.toDate().value, after.toDate().value);
}

TEST_F(FileDates, WithoutBirthTimeTheCreationIsTheLastStatusChange)
{
    const char* file = "/proc/version"; // procfs records no birth time
    struct statx sx { };
    ASSERT_EQ(statx(AT_FDCWD, file, 0, STATX_BASIC_STATS | STATX_BTIME, &sx), 0);
    // The kernel sets this bit in the mask only when it really delivers a birth time, whatever was
    // asked for.
    if (sx.stx_mask & STATX_BTIME)
        GTEST_SKIP() << file << " has a birth time here";
    ASSERT_TRUE(read(file));
    EXPECT_EQ(created, DateTime::fromUnixTime(sx.stx_ctime.tv_sec));
}

TEST_F(FileDates, WhatCannotBeReadLeavesTheTimesAlone)
{
    // The last path needs its explicit length 3, since a plain literal would end at the NUL. Cut
    // there, it would name the existing temporary folder.
    const struct {
        const char* name;
        std::string path;
    } rows[] = {
        { "missing file", (dir / "fehlt.png").string() },
        { "folder", dir.path().string() },
        { "empty path", "" },
        { "NUL inside the path", dir.path().string() + std::string("\0/x", 3) },
    };
    // The times are not reset between rows, so a row that wrote to them makes the later rows fail
    // too.
    for (const auto& row : rows) {
        EXPECT_FALSE(read(row.path)) << row.name;
        expectUnchanged(row.name);
    }
}

TEST_F(FileDates, UnreadableFileGivesFalse)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const fs::path file = dir / "gesperrt.png";
    writeFile(file, "x");
    // Without permissions the file cannot be opened, though its times could still be asked for by
    // path. False therefore shows that read access is required.
    fs::permissions(file, fs::perms::none);
    EXPECT_FALSE(read(file));
    expectUnchanged("unreadable file");
}

TEST_F(FileDates, FifoAnswersWithoutWaitingForAWriter)
{
    // A plain open for reading on a FIFO blocks until someone opens it for writing. Nobody does
    // here, so a blocking open would hang the test instead of failing it.
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(read(fifo));
}

TEST(GetFileExtension, OnlyThreeLetterExtensions)
{
    // The dot has to be the fourth character from the end. In "a.äb" it is only the third, but the
    // fourth byte, because ä takes two bytes in UTF-8; counting bytes would wrongly give "äb".
    const struct {
        const char* name;
        const char* fileName;
        const char* expected;
    } rows[] = {
        { "empty name", "", "" },
        { "too short for a dot and three letters", "a.b", "" },
        { "four-letter extension", "Bild.jpeg", "" },
        { "name that is only the extension", ".png", "png" },
        { "case kept", "Bild.Jpg", "Jpg" },
        { "upper case kept", "Bild.BMP", "BMP" },
        { "folders before the name", "/home/anna/Bilder/Aufnahme.gif", "gif" },
        { "no dot", "Makefile", "" },
        { "characters, not bytes: umlaut extension", "Größe.äöü", "äöü" },
        { "characters, not bytes: two letters after the dot", "a.äb", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(ModFileOperations::GetFileExtension(row.fileName), row.expected) << row.name;
}

TEST(ZeroPad, PadsToTheDigitPattern)
{
    // Digit counts from 1 to 9 pad to that width and 10 pads to nine; the counts tried outside
    // that range add no zeros. The sign is not counted as a digit: -5 with three digits has four
    // characters.
    const struct {
        const char* name;
        int16_t number;
        int16_t digits;
        const char* expected;
    } rows[] = {
        { "padded to three", 7, 3, "007" },
        { "longer number keeps its digits", 12345, 3, "12345" },
        { "one digit", 5, 1, "5" },
        { "zero padded", 0, 2, "00" },
        { "nine digits", 5, 9, "000000005" },
        { "ten digits pad to nine", 5, 10, "000000005" },
        { "no digits gives the plain number", 5, 0, "5" },
        { "eleven digits gives the plain number", 5, 11, "5" },
        { "negative digit count gives the plain number", 42, -1, "42" },
        { "negative number keeps its sign before the zeros", -5, 3, "-005" },
        { "largest number", 32767, 6, "032767" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(ModHelperFuctions::ZeroPad(row.number, row.digits), row.expected) << row.name;
}

TEST(FolderExists, FilesAndFolders)
{
    TempDir dir;
    writeFile(dir / "Datei.txt", "x");
    fs::create_directory(dir / "Ordner");
    fs::create_directory_symlink(dir / "Ordner", dir / "Verweis");
    // This folder and the file "c" are for the drive letter checks at the end.
    fs::create_directory(dir / "C:");
    writeFile(dir / "c", "x");

    // The column folder is the answer of FolderExists, exists that of FileExists, which is true
    // for folders too. Links are followed. The last path, cut at its NUL, would name an existing
    // folder.
    const struct {
        const char* name;
        std::string path;
        bool folder;
        bool exists;
    } rows[] = {
        { "existing folder", (dir / "Ordner").string(), true, true },
        { "folder with closing slash", (dir / "Ordner").string() + "/", true, true },
        { "existing file", (dir / "Datei.txt").string(), false, true },
        { "link to a folder", (dir / "Verweis").string(), true, true },
        { "missing path", (dir / "fehlt").string(), false, false },
        { "path below a file", (dir / "Datei.txt/x").string(), false, false },
        { "empty path", "", false, false },
        { "three blanks", "   ", false, false },
        { "NUL inside the path", (dir / "Ordner").string() + std::string("\0x", 2), false, false },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ModFolderExits::FolderExists(row.path), row.folder) << row.name;
        EXPECT_EQ(ModFolderExits::FileExists(row.path), row.exists) << row.name;
    }

    // Drive letters mean nothing here: "c" and "C:" are names in the current folder.
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so the answers are kept in variables and
    // the old folder is set again before anything is checked. That also keeps the temporary folder
    // from being removed while it is current.
    fs::current_path(dir.path());
    const bool bareLetter = ModFolderExits::FileExists("c");
    const bool letterAndColon = ModFolderExits::FolderExists("C:");
    // Nothing here is called "d", so a bare letter is not simply taken as existing.
    const bool otherLetter = ModFolderExits::FileExists("d");
    fs::current_path(previous);
    EXPECT_TRUE(bareLetter);
    EXPECT_TRUE(letterAndColon);
    EXPECT_FALSE(otherLetter);
}

TEST(ShortenPath, KeepsTheBeginningAndTheLastFolders)
{
    // These 78 characters cut to 55 show the sum: the last two folders with their slashes take 24
    // and the dots 3, which leaves 28 for the beginning, up to "Einstellung".
    const std::string folder
        = "/c/Dokumente und Einstellungen/Benutzer/Eigene Dateien/Eigene Bilder/Aufnahmen";
    // The last two folders alone take 75 characters, too many for a maximum of 40. What remains is
    // "/x/", the dots and the last 34 characters.
    const std::string longName = "/x/a/" + std::string(72, 'b') + "/c";
    const std::string file = "/c/Programme/Test/Datei.txt";
    const struct {
        const char* name;
        std::string path;
        int16_t maxLength;
        bool isFile;
        std::string expected;
    } rows[] = {
        { "beginning, dots and the last two folders", folder, 55, false,
            "/c/Dokumente und Einstellung.../Eigene Bilder/Aufnahmen" },
        { "a folder path ending in / keeps it", folder + "/", 55, false,
            "/c/Dokumente und Einstellun.../Eigene Bilder/Aufnahmen/" },
        { "last folders too long: first three characters and the end", longName, 40, false,
            "/x/..." + longName.substr(longName.size() - 34) },
        { "a file keeps its name besides two folders", folder.substr(0, folder.size() - 1) + ".png", 55, true,
            "/c/Dokumen.../Eigene Dateien/Eigene Bilder/Aufnahme.png" },
        { "below ten characters only the end is kept", file, 8, false, "...i.txt" },
        { "below three characters only the dots are left", file, 2, false, "..." },
        { "a path as long as the maximum is unchanged", file, 27, false, file },
        { "empty path", "", 55, false, "" },
        { "characters, not bytes: fits although longer in bytes",
            "/Bilder/Ärger über Größenänderung/Übersicht/Fotos äöü/Ähnlich", 61, false,
            "/Bilder/Ärger über Größenänderung/Übersicht/Fotos äöü/Ähnlich" },
        { "characters, not bytes: cut between whole characters",
            "/c/Dokumente und Einstellüngen/Benutzer/Eigene Dateien/Eigene Bildär/Aufnähmen", 55, false,
            "/c/Dokumente und Einstellüng.../Eigene Bildär/Aufnähmen" },
    };
    // The expected texts were counted by hand for these lengths, so a changed path stops here
    // before it gives confusing differences.
    ASSERT_EQ(folder.size(), 78u);
    ASSERT_EQ(longName.size(), 79u);
    for (const auto& row : rows) {
        const std::string result = ModShortPath::ShortenPath(row.path, row.maxLength, row.isFile, 2);
        EXPECT_EQ(result, row.expected) << row.name;
        // A shortened path must use up the maximum exactly. Below 3 that cannot hold, since the
        // dots alone are longer.
        if (result != row.path && row.maxLength >= 3) {
            // The offsets have one entry more than there are characters, hence the minus one.
            EXPECT_EQ(platform::core::characterOffsets(result).size() - 1, static_cast<size_t>(row.maxLength))
                << row.name;
        }
    }
}

TEST(GetWindowsUserName, IsTheAccountOfTheEffectiveUser)
{
    std::string expected = runCommand("id -un");
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == ' '))
        expected.pop_back();
    // An empty name means that the command gave nothing, which leaves nothing to compare with.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ModUserName::GetWindowsUserName(), expected);
}
