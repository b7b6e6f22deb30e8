/*
 * Checks functions that turn strings and times into the text of a mail: the body as it goes over
 * the wire, dates and zones, address and header lines, and image references in HTML. Most tests
 * are tables of input and expected output. Text is split at CR LF alone, so a stray CR or LF stays
 * visible inside a line. One test changes the process's time zone and puts it back at the end.
 */
#include "app/delivery/MailComposition.h"

#include "platform/core/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace MailComposition;
using platform::core::DateTime;

namespace {

// The part after the last break is added even when empty: "a" with a final CR LF gives "a" and "",
// and an empty text gives one empty line. That is why the header lists below end with "".
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

// In SMTP a line holding a single dot ends the message, so a dot at the start of a line is
// doubled. CR LF counts as one break, a lone CR or LF as one each; LF CR therefore leaves an empty
// line between.
TEST(MailBody, LinesAreStuffedAndEveryLineBreakBecomesCrLf)
{
    const struct {
        const char* name;
        std::string body;
        std::string prepared;
    } cases[] = {
        { "empty stays empty", "", "" },
        { "a dot line", ".", ".." },
        { "a line beginning with a dot", ".x", "..x" },
        { "a dot at the end", "x.", "x." },
        { "dot lines after CR LF", "a\r\n.\r\nb", "a\r\n..\r\nb" },
        { "bare LF lines are lines", "a\n.\nb", "a\r\n..\r\nb" },
        { "lone CR lines are lines", "a\r.\rb", "a\r\n..\r\nb" },
        { "mixed breaks", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd" },
        { "LF CR is two breaks", "a\n\rb", "a\r\n\r\nb" },
        { "final break kept", "a\n", "a\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrepareMessageText(c.body), c.prepared) << c.name;
}

TEST(MailBody, LongLinesBreakWithinTheLimitAndEveryPieceIsStuffed)
{
    const auto lengths = [](const std::string& text) {
        std::vector<size_t> n;
        for (const std::string& l : linesOf(text))
            n.push_back(l.size());
        return n;
    };
    // 2000 characters split into 998, 998 and 4.
    EXPECT_EQ(lengths(PrepareMessageText(std::string(2000, 'x'))), (std::vector<size_t> { 998, 998, 4 }));
    // The added dot counts towards the limit: 2000 characters become 2001, so the last piece has
    // 5.
    EXPECT_EQ(
        lengths(PrepareMessageText("." + std::string(1999, 'x'))), (std::vector<size_t> { 998, 998, 5 }));
    // Exactly at the limit nothing is cut.
    EXPECT_EQ(PrepareMessageText(std::string(998, 'x')), std::string(998, 'x'));

    // The cut is after the last space within the limit; the space ends the piece.
    const std::string spaced = std::string(600, 'a') + " " + std::string(600, 'b');
    EXPECT_EQ(PrepareMessageText(spaced), std::string(600, 'a') + " \r\n" + std::string(600, 'b'));

    // A piece that begins with "." is stuffed, and stays within the limit.
    const std::vector<std::string> pieces
        = linesOf(PrepareMessageText(std::string(998, 'a') + "." + std::string(1200, 'c')));
    // The second piece starts with the doubled dot and has room for 996 more characters. Of the
    // 1200, 204 are left for a third piece.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].substr(0, 3), "..c");
    EXPECT_EQ(pieces[1].size(), 998u);
    for (const std::string& l : pieces)
        EXPECT_LE(l.size(), 998u);

    // Characters, not UTF-8 bytes, are counted: each goes out as one byte.
    std::string umlauts;
    // 999 characters of two bytes each. The first line takes 998 characters, which are 1996 bytes,
    // and leaves one; counting bytes would cut after 499.
    for (int i = 0; i < 999; ++i)
        umlauts += "\xc3\xa4";
    EXPECT_EQ(linesOf(PrepareMessageText(umlauts))[1], "\xc3\xa4");
}

TEST(MailDate, ZonesAndDatesAreWrittenAsTheHeaderWantsThem)
{
    // The bias is the number of minutes to add to local time to reach UTC, so its sign is the
    // reverse of the suffix: 210 is 3 hours 30 and gives "-0330".
    const struct {
        int32_t bias;
        const char* zone;
    } zones[] = { { -60, "+0100" }, { 300, "-0500" }, { -330, "+0530" }, { 0, "+0000" }, { 210, "-0330" },
        { -345, "+0545" }, { -120, "+0200" } };
    for (const auto& z : zones)
        EXPECT_EQ(TimeZoneSuffix(z.bias), z.zone) << z.bias;
    // The day has no leading zero, while hours, minutes and seconds have two digits.
    EXPECT_EQ(FormatMailDate({ 2025, 1, 3, 9, 5, 7 }, "+0100"), "Fri, 3 Jan 2025 09:05:07 +0100");
    EXPECT_EQ(FormatMailDate({ 2024, 12, 29, 23, 59, 0 }, "-0500"), "Sun, 29 Dec 2024 23:59:00 -0500");
    EXPECT_EQ(FormatMailDate({ 2024, 2, 29, 0, 0, 0 }, "+0530"), "Thu, 29 Feb 2024 00:00:00 +0530");
    // Fourteen digits of date and time, then the number padded to three digits, then a dot.
    EXPECT_EQ(MessageIdStamp({ 2025, 1, 3, 9, 5, 7 }, 42), "20250103090507042.");
    EXPECT_EQ(MimeBoundary({ 2025, 1, 3, 12, 0, 0 }), "----_=_NextPart_000_0000B25C.02FAF080");
}

// The Date header names the moment it was made, in each zone, as an outside
// reader takes it.
TEST(MailDate, LocalTimeAndZoneAgreeWithUtcInEachZone)
{
    const char* saved = std::getenv("TZ");
    // Copied because setenv() may invalidate the pointer from getenv(). The pointer itself is
    // still tested at the end, to tell an unset variable from an empty one.
    const std::string savedTz = saved ? saved : "";
    // Two suffixes are allowed where clocks change in summer, so the test passes all year.
    const struct {
        const char* tz;
        std::vector<std::string> zones;
    } cases[] = {
        { "Europe/Berlin", { "+0100", "+0200" } },
        { "America/New_York", { "-0500", "-0400" } },
        { "Asia/Kolkata", { "+0530" } },
    };
    for (const auto& c : cases) {
        ::setenv("TZ", c.tz, 1);
        ::tzset();
        const std::string zone = TimeZoneSuffix(platform::core::timeZoneBiasMinutes());
        EXPECT_NE(std::find(c.zones.begin(), c.zones.end(), zone), c.zones.end()) << c.tz << " " << zone;
        const std::time_t before = std::time(nullptr);
        const DateTime local = DateTime::now();
        std::tm tm {};
        // std::tm counts years from 1900 and months from 0.
        tm.tm_year = local.year - 1900;
        tm.tm_mon = local.month - 1;
        tm.tm_mday = local.day;
        tm.tm_hour = local.hour;
        tm.tm_min = local.minute;
        tm.tm_sec = local.second;
        const int sign = zone[0] == '-' ? -1 : 1;
        // The sign applies to hours and minutes alike: "-0330" is minus 12600 seconds, not minus 3
        // hours plus 30 minutes.
        const int offset = sign * (std::stoi(zone.substr(1, 2)) * 3600 + std::stoi(zone.substr(3, 2)) * 60);
        // timegm() reads the local fields as if they were UTC; taking off the offset gives the
        // true moment. Noon at "+0100" becomes 11:00 UTC.
        const std::time_t named = ::timegm(&tm) - offset;
        // Two seconds allow for the clock moving on between the two readings.
        EXPECT_LE(std::abs(double(named - before)), 2.0) << c.tz << " " << FormatMailDate(local, zone);
    }
    if (saved)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(MailHeaders, AddressValuesQuoteNamesOrAddresses)
{
    // Later entries are preceded by a comma and a folded line. An empty name is replaced by the
    // address, and quotes within a name are escaped.
    std::string to;
    AppendAddressEntry(to, "anna@example.de", "Anna A");
    AppendAddressEntry(to, "bob@example.de", "");
    AppendAddressEntry(to, "carl@example.de", "Carl \"C\"");
    EXPECT_EQ(to,
        "\"Anna A\" <anna@example.de>, \r\n\t\"bob@example.de\" <bob@example.de>, \r\n\t"
        "\"Carl \\\"C\\\"\" <carl@example.de>");
    EXPECT_EQ(FromValue("  Max  ", "max@example.de"), "\"Max\" <max@example.de>");
    EXPECT_EQ(FromValue("", "max@example.de"), "\"max@example.de\" <max@example.de>");
    // A name with a letter outside ASCII becomes an encoded word and stands without quotes.
    EXPECT_EQ(FromValue("J\xc3\xb6rg", "j@example.de"), "=?ISO-8859-1?B?SvZyZw==?= <j@example.de>");
}

TEST(MailHeaders, PriorityReceiptAndContentBaseLinesOnlyInMime)
{
    MessageHead head;
    head.MessageId = "id@host";
    head.From = "\"a@b.de\" <a@b.de>";
    head.To = head.From;
    head.Subject = "S";
    head.Date = "Fri, 3 Jan 2025 09:05:07 +0100";
    head.Priority = 0;
    head.Receipt = true;
    head.Html = true;
    head.ContentBase = "http://example.de/";
    const std::vector<std::string> mime = linesOf(MessageHeadText(head, "body"));
    EXPECT_EQ(mime,
        (std::vector<std::string> { "Message-ID: <id@host>", "From: \"a@b.de\" <a@b.de>",
            "To: \"a@b.de\" <a@b.de>", "Subject: S", "Date: Fri, 3 Jan 2025 09:05:07 +0100",
            "MIME-Version: 1.0", "X-Priority: 0",
            "X-MSMail-Priority: ", "Disposition-Notification-To: \"a@b.de\" <a@b.de>",
            "Content-Type: text/html;", "\tcharset=\"iso-8859-1\"", "Content-Transfer-Encoding: 7bit",
            "Content-Base: \"http://example.de/\"", "", "body", "" }));
    // Priority, receipt, HTML and content base are still set, yet none leaves a line without MIME.
    head.Mime = false;
    EXPECT_EQ(linesOf(MessageHeadText(head, "body")),
        (std::vector<std::string> { "Message-ID: <id@host>", "From: \"a@b.de\" <a@b.de>",
            "To: \"a@b.de\" <a@b.de>", "Subject: S", "Date: Fri, 3 Jan 2025 09:05:07 +0100", "", "body",
            "" }));
}

// A line break smuggled into any value of the header stays inside its line.
TEST(MailHeaders, LineBreaksInValuesAddNoHeader)
{
    // Holds CR LF, a bare LF and a final CR, so a filter for just one kind of break would let
    // another through.
    const std::string evil = "x\r\nBcc: victim@example.de\nX-Evil: 1\r";
    MessageHead head;
    head.MessageId = "id@host";
    head.From = FromValue("Max" + evil, "max@example.de" + evil);
    AppendAddressEntry(head.To, "anna@example.de" + evil, "Anna" + evil);
    AppendAddressEntry(head.To, "bob@example.de" + evil, "");
    head.Subject = "Hello" + evil;
    head.ReplyTo = "max@example.de" + evil;
    head.Date = "d";
    head.Multipart = true;
    head.Boundary = "b";
    head.HasAttachments = true;
    head.Html = true;
    head.ContentBase = "http://x/" + evil;
    // The message head and two attachment heads are joined, so one loop checks them together.
    const std::string text = MessageHeadText(head, "body")
        + AttachmentHead(head, "shot" + evil + ".png", "image/png", true, false)
        + AttachmentHead(head, "shot" + evil + ".png", "", false, true);
    // A bare CR or LF left in a value is found inside its line. A complete CR LF would have split
    // the line, so the beginnings are checked as well.
    for (const std::string& l : linesOf(text)) {
        EXPECT_EQ(l.find('\r'), std::string::npos) << l;
        EXPECT_EQ(l.find('\n'), std::string::npos) << l;
        EXPECT_NE(l.rfind("Bcc", 0), 0u) << l;
        EXPECT_NE(l.rfind("X-Evil", 0), 0u) << l;
    }
}

TEST(MailHeaders, InlineReferencesInsideTagsBecomeContentIds)
{
    // Inside a tag, the path and name after an equals sign become "cid:" and the attachment's own
    // spelling of the name. The same name in plain text, or in a tag without an equals sign,
    // stays.
    const struct {
        const char* name;
        std::string body;
        std::string rewritten;
        bool embedded;
    } cases[] = {
        { "quoted source under a folder path", "<img src=\"C:\\Bilder\\shot.png\">",
            "<img src=\"cid:shot.png\">", true },
        { "unquoted source", "<img src=pics/shot.png alt=x>", "<img src=cid:shot.png alt=x>", true },
        { "letter case ignored", "<IMG SRC=\"SHOT.PNG\">", "<IMG SRC=\"cid:shot.png\">", true },
        { "two references", "<img src=\"a/shot.png\"><img src=\"shot.png\">",
            "<img src=\"cid:shot.png\"><img src=\"cid:shot.png\">", true },
        { "name in the text outside tags", "see shot.png <b>here</b>", "see shot.png <b>here</b>", false },
        { "name inside a tag without an equals sign", "<shot.png>", "<shot.png>", false },
    };
    for (const auto& c : cases) {
        std::string body = c.body;
        // One flag per attachment name. The second name is in none of the bodies, so its flag must
        // stay false.
        std::vector<bool> embedded { false, false };
        // Changes the body and the flags in place; the result tells whether anything was embedded.
        EXPECT_EQ(RewriteInlineReferences(body, { "shot.png", "other.txt" }, embedded), c.embedded) << c.name;
        EXPECT_EQ(body, c.rewritten) << c.name;
        EXPECT_EQ(embedded[0], c.embedded) << c.name;
        EXPECT_FALSE(embedded[1]) << c.name;
    }
}

} // namespace
