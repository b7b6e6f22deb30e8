/*
 * Runs the FTP text parsers on literal server output, with no connection involved. The first tests
 * cover the control channel: cutting one complete reply off a receive buffer, then reading ports,
 * a quoted folder and features out of reply texts. The later ones cover listings, where
 * machine-readable, Unix and DOS lines must all end up as the same FtpFindRecord, with times
 * counted in 100 ns steps from 1601.
 */
#include "platform/net/FtpReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace platform::net;

// An empty code means no reply is complete yet; left then equals received, because the buffer must
// stay untouched until more bytes arrive.
struct ReplyCase {
    const char* name;
    std::string received;
    std::optional<int> code;
    std::string text;
    std::string left;
};

TEST(FtpReplies, AReplyIsTakenOnlyOnceItsLastLineIsIn)
{
    const std::vector<ReplyCase> cases {
        { "one line", "220 ready\r\n", 220, "220 ready", "" },
        { "a bare code", "200\r\n", 200, "200", "" },
        { "a line still coming", "220 rea", std::nullopt, "", "220 rea" },
        { "several lines", "211-Features:\r\n MLST size*;\r\n211 End\r\n", 211,
            "211-Features:\r\n MLST size*;\r\n211 End", "" },
        { "another code inside does not end it", "230-a\r\n200 b\r\n230 c\r\n", 230,
            "230-a\r\n200 b\r\n230 c", "" },
        { "a multi-line reply without its end", "230-a\r\n230-b\r\n", std::nullopt, "",
            "230-a\r\n230-b\r\n" },
        { "the next reply stays", "150 go\r\n226 done\r\n", 150, "150 go", "226 done\r\n" },
        { "bare line feeds", "250 ok\n", 250, "250 ok", "" },
    };
    for (const ReplyCase& c : cases) {
        // takeFtpReply removes what it consumes from its argument, so each case works on a copy
        // and the remainder is compared below.
        std::string buffer = c.received;
        const auto reply = takeFtpReply(buffer);
        ASSERT_EQ(reply.has_value(), c.code.has_value()) << c.name;
        if (reply) {
            EXPECT_EQ(reply->Code, *c.code) << c.name;
            EXPECT_EQ(reply->Text, c.text) << c.name;
        }
        EXPECT_EQ(buffer, c.left) << c.name;
    }
}

TEST(FtpReplies, ARepliesThatBreakTheFormAreRefused)
{
    // The last input has no line end, yet it is refused instead of awaited like "220 rea" above,
    // because it is already longer than kFtpMaxReplyLine.
    for (std::string bad : { std::string("hello\r\n"), std::string("620 six\r\n"), std::string("22 x\r\n"),
             std::string(kFtpMaxReplyLine + 10, '2') }) {
        EXPECT_THROW(takeFtpReply(bad), std::runtime_error) << bad.substr(0, 20);
    }
}

TEST(FtpReplies, PassivePortsAndQuotedFoldersAreRead)
{
    // The port follows three delimiters, which need not be bars. 0 and 70000 are outside the range
    // of a port, and two bars are too few.
    EXPECT_EQ(extendedPassivePort("229 Entering Extended Passive Mode (|||50123|)"), 50123);
    EXPECT_EQ(extendedPassivePort("229 ok (!!!21!)"), 21);
    EXPECT_EQ(extendedPassivePort("229 (|||0|)"), std::nullopt);
    EXPECT_EQ(extendedPassivePort("229 (|||70000|)"), std::nullopt);
    EXPECT_EQ(extendedPassivePort("229 (||50123)"), std::nullopt);
    // The last two numbers are the high and low byte of the port, here 195 * 256 + 80 = 50000, so
    // 256 cannot be one of them. The parentheses are optional.
    EXPECT_EQ(passivePort("227 Entering Passive Mode (10,1,2,3,195,80)"), 195 * 256 + 80);
    EXPECT_EQ(passivePort("227 =127,0,0,1,4,1"), 1025);
    EXPECT_EQ(passivePort("227 (10,1,2,3,256,80)"), std::nullopt);
    EXPECT_EQ(passivePort("227 (10,1,2,3,195)"), std::nullopt);
    // A doubled quote inside the path stands for one quote; without a closing quote there is no
    // path.
    EXPECT_EQ(quotedPath("257 \"/a \"\"b\"\"\" is current"), "/a \"b\"");
    EXPECT_EQ(quotedPath("257 \"/open"), std::nullopt);
    EXPECT_TRUE(offersFeature("211-Features:\r\n AUTH TLS;TLS-C\r\n MLST type*;\r\n211 End", "AUTH TLS"));
    EXPECT_TRUE(offersFeature("211-Features:\r\n auth tls\r\n211 End", "AUTH TLS"));
    // Neither line counts: TLSX is a longer word, and the closing 211 line is not part of the
    // feature list.
    EXPECT_FALSE(offersFeature("211-Features:\r\n AUTH TLSX\r\n211 AUTH TLS", "AUTH TLS"));
}

struct ListingCase {
    const char* name;
    std::string line;
    bool machine;
    std::optional<FtpFindRecord> record;
};

FtpFindRecord entry(
    uint32_t attributes, uint64_t size, const char* name, int64_t written, int64_t created = -1)
{
    FtpFindRecord r;
    r.Attributes = attributes;
    r.Size = size;
    r.Name = name;
    r.LastWriteTime = r.LastAccessTime = written;
    // Without a creation time of its own, an entry repeats the write time.
    r.CreationTime = created < 0 ? written : created;
    return r;
}

TEST(FtpReplies, ListingLinesGiveFoldersAndFilesWithTheirTimesAndSizes)
{
    const int64_t march4 = *fileTimeOf(2021, 3, 4, 5, 6, 7, 0);
    // Midnight, because a Unix line that shows a year has no clock time.
    const int64_t march4Day = *fileTimeOf(2021, 3, 4, 0, 0, 0, 0);
    // A Unix line with a clock time has no year; it comes from the 2026 passed to parseListLine
    // below.
    const int64_t thisYear = *fileTimeOf(2026, 7, 9, 14, 30, 0, 0);
    // Attributes are 0x80 for a file and 0x10 for a folder. An unreadable MLSD time only sets the
    // time to 0, while a missing type or a bad DOS hour drops the line. 12:06AM is 00:06 and
    // 12:06PM stays 12:06. The .5 in the MLSD folder's time adds half a second, 5000000 steps of
    // 100 ns.
    const std::vector<ListingCase> cases {
        { "an MLSD file", "type=file;size=900;modify=20210304050607; file two.jpg", true,
            entry(0x80, 900, "file two.jpg", march4) },
        { "an MLSD folder with its creation", "Type=dir;Modify=20210304050607.5;Create=20210304000000; sub",
            true, entry(0x10, 0, "sub", march4 + 5000000, march4Day) },
        { "the current folder", "type=cdir;modify=20210304050607; .", true, std::nullopt },
        { "the parent folder", "type=pdir; ..", true, std::nullopt },
        { "no type", "size=1; x", true, std::nullopt },
        { "a bad time", "type=file;modify=2021; x", true, entry(0x80, 0, "x", 0) },
        { "a Unix file of an older year", "-rw-r--r--   1 anna  staff   900 Mar  4  2021 file two.jpg", false,
            entry(0x80, 900, "file two.jpg", march4Day) },
        { "a Unix folder of this year", "drwxr-xr-x 2 anna staff 4096 Jul 9 14:30 sub dir", false,
            entry(0x10, 0, "sub dir", thisYear) },
        { "a Unix link", "lrwxrwxrwx 1 0 0 7 Jul 09 14:30 latest -> shot.jpg", false,
            entry(0x80, 7, "latest", thisYear) },
        { "a Unix line without a group", "-rw-r--r-- 1 anna 12 Mar 4 2021 a", false,
            entry(0x80, 12, "a", march4Day) },
        { "a total line", "total 12", false, std::nullopt },
        { "a DOS folder", "03-04-21  05:06AM       <DIR>          Bilder", false,
            entry(0x10, 0, "Bilder", *fileTimeOf(2021, 3, 4, 5, 6, 0, 0)) },
        { "a DOS file after noon", "03-04-2021  12:06PM  1234 a b.txt", false,
            entry(0x80, 1234, "a b.txt", *fileTimeOf(2021, 3, 4, 12, 6, 0, 0)) },
        { "a DOS file at midnight", "03-04-21  12:06AM  5 x", false,
            entry(0x80, 5, "x", *fileTimeOf(2021, 3, 4, 0, 6, 0, 0)) },
        { "a DOS line with a bad hour", "03-04-21  13:06PM  5 x", false, std::nullopt },
    };
    for (const ListingCase& c : cases) {
        const auto r = c.machine ? parseMlsdLine(c.line) : parseListLine(c.line, 2026);
        ASSERT_EQ(r.has_value(), c.record.has_value()) << c.name;
        if (!r)
            continue;
        EXPECT_EQ(r->Attributes, c.record->Attributes) << c.name;
        EXPECT_EQ(r->Size, c.record->Size) << c.name;
        EXPECT_EQ(r->Name, c.record->Name) << c.name;
        EXPECT_EQ(r->LastWriteTime, c.record->LastWriteTime) << c.name;
        EXPECT_EQ(r->LastAccessTime, c.record->LastAccessTime) << c.name;
        EXPECT_EQ(r->CreationTime, c.record->CreationTime) << c.name;
    }
}

TEST(FtpReplies, FileTimesCountFrom1601AndPatternsMatchByStarAndQuestionMark)
{
    EXPECT_EQ(fileTimeOf(1601, 1, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(fileTimeOf(1970, 1, 1, 0, 0, 0, 0), 116444736000000000);
    EXPECT_EQ(fileTimeOf(1600, 12, 31, 0, 0, 0, 0), std::nullopt);
    EXPECT_TRUE(matchesFtpPattern("shot7.jpg", "shot*"));
    EXPECT_TRUE(matchesFtpPattern("shot7.jpg", "*.jpg"));
    EXPECT_TRUE(matchesFtpPattern("shot7.jpg", "shot?.*"));
    // Case counts, a question mark takes exactly one character (17 is two), and brackets are
    // literal instead of a character set.
    EXPECT_FALSE(matchesFtpPattern("Shot7.jpg", "shot*"));
    EXPECT_FALSE(matchesFtpPattern("shot17.jpg", "shot?.*"));
    EXPECT_TRUE(matchesFtpPattern("[1].jpg", "[1]*"));
    using namespace std::literals;
    // The sv suffix keeps the whole literal, where a plain char pointer would end at the embedded
    // NUL. The blank line and the garbage yield no record, so two of the four lines remain.
    const auto records
        = parseListing("type=dir; a\r\ntype=file;size=3; b\0c\r\n\r\ngarbage\r\n"sv, true, 2026);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Name, "b") << "a name ends at its first NUL";
}

} // namespace
