/*
 * Checks the text forms that mail data takes: base64 in lines or in one line, its decoding,
 * uuencoded lines, header words and cleaned addresses. Tables pair input with expected output, and
 * a failing row prints its name. Text comes in as UTF-8 but is encoded as Windows-1252, so
 * expected lengths count characters after that conversion; base64Of skips it and encodes raw
 * bytes.
 */
#include "app/delivery/MailEncoding.h"

#include <gtest/gtest.h>

using namespace MailEncoding;

namespace {

// The span only points into bytes, so it serves this one call; the length comes from the string,
// which lets zero bytes through.
std::string base64Of(const std::string& bytes)
{
    return EncodeBase64Bytes({ reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() });
}

TEST(MailEncoding, Base64BytesComeInLinesOf76EachEndingInCrLf)
{
    // 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, a full line. Empty input
    // still yields one line end.
    const struct {
        const char* name;
        std::string bytes;
        std::string encoded;
    } cases[] = {
        { "nothing", "", "\r\n" },
        { "one group", "Man", "TWFu\r\n" },
        { "one byte padded twice", "M", "TQ==\r\n" },
        { "two bytes padded once", "Ma", "TWE=\r\n" },
        { "57 bytes fill one line", std::string(57, '\0'), std::string(76, 'A') + "\r\n" },
        { "58 bytes begin a second line", std::string(58, '\0'), std::string(76, 'A') + "\r\nAA==\r\n" },
        { "all high bits", "\xff\xff\xff", "////\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64Of(c.bytes), c.encoded) << c.name;
    // 11400 is 200 * 57, so the block holds 200 full lines of 76 characters plus CR LF.
    const std::string block = base64Of(std::string(11400, 'x'));
    EXPECT_EQ(block.size(), 200u * 78);
}

TEST(MailEncoding, LoginAnswersAreOneLineWhateverTheirLength)
{
    EXPECT_EQ(EncodeBase64Line(""), "");
    EXPECT_EQ(EncodeBase64Line("user"), "dXNlcg==\r\n");
    // Windows-1252 bytes: "ä" is the one byte 0xE4.
    EXPECT_EQ(EncodeBase64Line("\xc3\xa4"), "5A==\r\n");
    // 100 bytes make 34 groups, 136 characters; the first line end at 136 shows that nothing
    // breaks at 76.
    const std::string answer = EncodeBase64Line(std::string(100, 'p'));
    EXPECT_EQ(answer.size(), 136u + 2);
    EXPECT_EQ(answer.find("\r\n"), 136u);
}

TEST(MailEncoding, DecodingReadsGroupsOfFourUntilAForeignCharacter)
{
    // A foreign character discards even the groups before it: "QUJD" alone would give "ABC", but
    // with a line end the result is empty. The expected zeros need an explicit length, as a
    // literal would end at the first.
    const struct {
        const char* name;
        const char* text;
        std::string decoded;
    } cases[] = {
        { "user name prompt", "VXNlcm5hbWU6", "Username:" },
        { "password prompt", "UGFzc3dvcmQ6", "Password:" },
        { "one byte", "QQ==", "A" },
        { "two bytes", "QUI=", "AB" },
        { "a short last group counts its missing characters as zero", "QQ", std::string("A\0\0", 3) },
        { "a blank ends everything", "QU I", "" },
        { "a line break ends everything", "QUJD\r\n", "" },
        { "empty", "", "" },
        { "high byte comes back as its character", "5A==", "\xc3\xa4" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeBase64String(c.text), c.decoded) << c.name;
}

TEST(MailEncoding, UuencodedLinesCountTheirBytesAndPadShortGroups)
{
    // The first character is 32 plus the byte count: 3 gives "#". A zero value is written as a
    // backquote, not as a blank.
    EXPECT_EQ(UuencodeLine("Cat"), "#0V%T");
    EXPECT_EQ(UuencodeLine(std::string(3, '\0')), "#````");
    // Ten bytes are three full groups (12 characters) and one byte (2 characters, then "==" as
    // padding); 32 + 10 is 42.
    const std::string ten = UuencodeLine("0123456789");
    EXPECT_EQ(ten.size(), 1u + 14 + 2);
    EXPECT_EQ(ten.front(), char(42));
    EXPECT_EQ(ten.substr(15), "==");
    EXPECT_EQ(UuencodeLine("ab").substr(4), "=");
    EXPECT_EQ(UuencodeLine(std::string(45, 'x')).size(), 61u);
    // 63 is the largest count that fits the first character, 32 + 63 being "_"; a longer line
    // gives an empty string.
    EXPECT_EQ(UuencodeLine(std::string(63, 'x')).front(), '_');
    EXPECT_EQ(UuencodeLine(std::string(64, 'x')), "");
    EXPECT_EQ(UuencodeTable().size(), 64u);
}

TEST(MailEncoding, HeaderWordsEncodeEightBitTextInPiecesOf42)
{
    // The umlaut is one byte after conversion, so 50 bytes split into 42 and 8, which make 56 and
    // 12 base64 characters. The substr calls below cut off the line end.
    const std::string subject = std::string(49, 's') + "\xc3\xa4";
    const std::string encoded = EncodeHeaderWord(subject, false);
    const size_t split = encoded.find("\r\n\t");
    ASSERT_NE(split, std::string::npos);
    EXPECT_EQ(encoded.find("\r\n\t", split + 1), std::string::npos);
    EXPECT_EQ(
        encoded.substr(0, split), "=?ISO-8859-1?B?" + base64Of(std::string(42, 's')).substr(0, 56) + "?=");
    EXPECT_EQ(encoded.substr(split + 3),
        "=?ISO-8859-1?B?" + EncodeBase64Line(std::string(7, 's') + "\xc3\xa4").substr(0, 12) + "?=");

    // CR and LF are replaced one by one, so a pair leaves two spaces. The literal with \x01 is
    // split because the following "c" would be read as part of the hex escape.
    const struct {
        const char* name;
        const char* text;
        bool quote;
        const char* header;
    } cases[] = {
        { "plain subject unchanged and unquoted", "Screenshot 1", false, "Screenshot 1" },
        { "plain name quoted", "Max Muster", true, "\"Max Muster\"" },
        { "quotes and backslashes escaped", "Max \"M\" \\ Muster", true, "\"Max \\\"M\\\" \\\\ Muster\"" },
        { "line breaks become spaces", "Hi\r\nBcc: x@y.de", false, "Hi  Bcc: x@y.de" },
        { "line breaks in a name too", "Max\nX: 1", true, "\"Max X: 1\"" },
        { "tabs and other controls too",
            "a\tb\x01"
            "c\x7f",
            false, "a b c " },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeHeaderWord(c.text, c.quote), c.header) << c.name;
    EXPECT_EQ(EncodeHeaderWord("\xc3\xa4\r\nX: 1", true).find('\n'), std::string::npos);
}

TEST(MailEncoding, AddressesDropControlCharacters)
{
    EXPECT_EQ(DropControlCharacters("a@b.de\r\nRCPT TO:<x@y.de>"), "a@b.deRCPT TO:<x@y.de>");
    EXPECT_EQ(DropControlCharacters("plain@b.de"), "plain@b.de");
}

} // namespace
