/*
 * Checks the mail exchanger lookup without a network: building the query, matching and parsing
 * replies, and reading the resolver settings. Replies are put together by a small builder, copied
 * into the fixed-size buffer the parser works on and turned into lines of preference and host. The
 * byte offsets in the tests rest on one layout, a 12-byte header followed by the question for
 * example.com. Resolver tests write a configuration file of their own and load the lookup state
 * from it.
 */
#include "app/delivery/ModMXQuery.h"

#include "tests/support/RaisedError.h"
#include "tests/support/TempDir.h"

#include "platform/core/VbError.h"
#include "platform/net/DnsDatagram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace ModMXQuery;
using capsilo::test::raised;

// A DNS reply put together byte by byte, as a server would send it.
struct Reply {
    std::vector<uint8_t> bytes;

    explicit Reply(uint16_t answers)
    {
        // The header has the identifier 0x4A21, the flags of a normal response, one question and
        // the given answer count, high byte first. That count is only a claim: tests pass a larger
        // one than the answers they append. The name fills offsets 12 to 24, the type 25 and 26,
        // the class 27 and 28, so the first answer starts at 29.
        bytes = { 0x4A, 0x21, 0x81, 0x80, 0x00, 0x01, static_cast<uint8_t>(answers >> 8),
            static_cast<uint8_t>(answers), 0, 0, 0, 0 };
        name({ "example", "com" });
        word(15);
        word(1);
    }
    Reply& byte(uint8_t b)
    {
        bytes.push_back(b);
        return *this;
    }
    // High byte first, the byte order of DNS messages.
    Reply& word(uint16_t w) { return byte(static_cast<uint8_t>(w >> 8)).byte(static_cast<uint8_t>(w)); }
    // Labels, then the zero byte unless a pointer ends the name.
    Reply& name(std::initializer_list<std::string> labels, int pointerTo = -1)
    {
        for (const std::string& label : labels) {
            byte(static_cast<uint8_t>(label.size()));
            bytes.insert(bytes.end(), label.begin(), label.end());
        }
        // The two top bits mark a pointer and the other 14 hold an offset from the start of the
        // message. With no labels and no pointer, only the zero byte of an empty name is written.
        return pointerTo < 0 ? byte(0) : word(static_cast<uint16_t>(0xC000 | pointerTo));
    }
    // An answer owned by the question's name (a pointer to offset 12).
    Reply& header(uint16_t type, uint16_t dataLength)
    {
        word(0xC00C).word(type).word(1);
        // The lifetime takes four bytes, here 0 and 300, and the data length follows, which makes
        // an answer header of 12 bytes.
        return word(0).word(300).word(dataLength);
    }
    Reply& mx(uint16_t preference, std::initializer_list<std::string> labels, int pointerTo = -1)
    {
        // The data length stays 0 although data follows. A second answer is still found in the
        // tests, so the parser must reach it by walking the exchange name and not by this field.
        header(15, 0);
        return word(preference).name(labels, pointerTo);
    }
    ReplyBuffer buffer() const
    {
        ReplyBuffer b;
        // Longer replies are cut to the capacity. Received tells the parser how much of the buffer
        // was filled.
        b.Received = std::min(bytes.size(), ReplyCapacity);
        std::copy_n(bytes.begin(), b.Received, b.Bytes.begin());
        return b;
    }
};

struct Parsed {
    std::string best;
    std::vector<std::string> table;
};

Parsed parse(const Reply& reply, uint16_t answers)
{
    MXQueryState state;
    Parsed parsed;
    // Reading starts at 12, right behind the header, so the parser has to step over the question
    // itself. The answer count is passed separately and is not taken from the reply's header.
    parsed.best = ParseMXAnswers(state, reply.buffer(), 12, answers);
    for (const MXRecord& r : state.MXTable)
        parsed.table.push_back(std::to_string(r.Preference) + " " + r.Host);
    EXPECT_EQ(state.MXCount, static_cast<int32_t>(state.MXTable.size()));
    return parsed;
}

TEST(MXQueryMessage, ThreeLabelsOf4And7And3MakeA34ByteQuery)
{
    const std::vector<uint8_t> message = MXQueryMessage(0xBE5A, "mail.example.com");
    const std::vector<uint8_t> expected = { 0xBE, 0x5A, 0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 4, 'm', 'a',
        'i', 'l', 7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 3, 'c', 'o', 'm', 0, 0x00, 0x0F, 0x00, 0x01 };
    EXPECT_EQ(message, expected);
    // The encoded name is 5 + 8 + 4 = 17 bytes and lacks the closing zero, which the query adds:
    // 12 + 17 + 1 + 4 = 34.
    EXPECT_EQ(EncodeDnsName("mail.example.com").size(), 17u);
}

TEST(MXQueryMessage, EveryLabelIsWrittenTheEmptyOnesToo)
{
    struct Case {
        const char* name;
        std::string domain;
        std::string encoded;
    };
    // Lengths are given where a text contains a zero byte, since a plain literal would end there.
    // The escapes before the labels are octal, so \11 is 9. The literals with \xBC and \xFC are
    // split because the c after them would be read as another hex digit; the two UTF-8 bytes of
    // the umlaut become one, giving a label length of 6.
    const Case cases[] = {
        { "trailing dot adds an empty label", "example.com.", std::string("\7example\3com\0", 13) },
        { "two dots in a row", "a..b", std::string("\1a\0\1b", 5) },
        { "one label", "localhost", "\11localhost" },
        { "Windows-1252 byte per character",
            "b\xC3\xBC"
            "cher.de",
            "\6b\xFC"
            "cher\2de" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeDnsName(c.domain), c.encoded) << c.name;
}

TEST(MXQueryMessage, EachQueryDrawsItsIdentifierFromTheSystem)
{
    // Eight draws from a 16-bit source that all give one value would be a
    // source that is none.
    std::vector<uint16_t> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(platform::net::randomQueryId().value());
    EXPECT_NE(std::count(ids.begin(), ids.end(), ids.front()), 8);
}

TEST(MXQueryReply, CountsOnlyWithTheQuerysIdentifierAndQuestion)
{
    const std::vector<uint8_t> query = MXQueryMessage(0x4A21, "example.com");
    Reply good(1);
    good.mx(10, { "mx" }, 12);
    struct Case {
        const char* name;
        int offset;
        uint8_t value;
        bool counts;
    };
    // Each row overwrites one byte of a good reply. Offset 1 is the low byte of the identifier, 5
    // that of the question count, 13 and 14 the first letters of the name, 26 and 28 the low bytes
    // of type and class.
    const Case cases[] = {
        { "the reply as sent", 0, 0x4A, true },
        { "the name in other letter case", 13, 'E', true },
        { "another identifier", 1, 0x22, false },
        { "another name", 14, 'y', false },
        { "another type", 26, 0x10, false },
        { "another class", 28, 0x03, false },
        { "two questions", 5, 0x02, false },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good.bytes;
        bytes[static_cast<std::size_t>(c.offset)] = c.value;
        EXPECT_EQ(AnswersQuery(query, bytes.data(), bytes.size()), c.counts) << c.name;
    }
    // The query is 12 + 13 + 4 = 29 bytes long, so 28 bytes lack the last byte of the class.
    EXPECT_FALSE(AnswersQuery(query, good.bytes.data(), query.size() - 1)) << "cut inside the question";
}

TEST(MXQueryReply, TheLowestPreferenceWinsAndTheTableIsSorted)
{
    struct Case {
        const char* name;
        Reply reply;
        uint16_t answers;
        std::string best;
        std::vector<std::string> table;
    };
    // 40000 is there because a signed 16-bit number would read it as -25536 and rank it first.
    // 0x010F shares its low byte with MX, type 15, so both bytes of the type have to be compared.
    const Case cases[] = {
        { "20, 10, 10: the first 10 wins, equal ones keep their order",
            Reply(3).mx(20, { "a" }, 12).mx(10, { "b" }, 12).mx(10, { "c" }, 12), 3, "b.example.com",
            { "10 b.example.com", "10 c.example.com", "20 a.example.com" } },
        { "40000 ranks after 10", Reply(2).mx(40000, { "far" }, 12).mx(10, { "near" }, 12), 2,
            "near.example.com", { "10 near.example.com", "40000 far.example.com" } },
        { "uncompressed exchange, then the next answer",
            Reply(2).mx(5, { "one", "example", "net" }).mx(7, { "two", "example", "net" }), 2,
            "one.example.net", { "5 one.example.net", "7 two.example.net" } },
        { "exchange ending in a pointer, then the next answer",
            Reply(2).mx(9, { "p" }, 12).mx(3, { "q" }, 12), 2, "q.example.com",
            { "3 q.example.com", "9 p.example.com" } },
        { "a CNAME first ends the reading", Reply(2).header(5, 2).word(0xC00C).mx(10, { "mx" }, 12), 2, "",
            {} },
        { "another type after an MX keeps what was read",
            Reply(2).mx(10, { "mx" }, 12).header(5, 2).word(0xC00C), 2, "mx.example.com",
            { "10 mx.example.com" } },
        { "a type whose low byte is 15 is no MX", Reply(1).header(0x010F, 0).word(1).name({ "x" }, 12), 1, "",
            {} },
        { "an empty exchange is no record", Reply(2).mx(1, {}).mx(2, { "mx" }, 12), 2, "mx.example.com",
            { "2 mx.example.com" } },
        { "fewer answers than counted keep the ones there", Reply(3).mx(10, { "only" }, 12), 3,
            "only.example.com", { "10 only.example.com" } },
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.reply, c.answers);
        EXPECT_EQ(parsed.best, c.best) << c.name;
        EXPECT_EQ(parsed.table, c.table) << c.name;
    }
}

TEST(MXQueryReply, OwnerNamesAreReadWhateverTheirForm)
{
    // The owner written out in full, and one that points into a longer name.
    Reply reply(2);
    reply.name({ "example", "com" }).word(15).word(1).word(0).word(60).word(0).word(10).name({ "mx1" }, 12);
    // The exchange just written takes 1 + 3 bytes for its label and 2 for the pointer, so six
    // bytes back is where mx1 begins.
    const int mx1 = static_cast<int>(reply.bytes.size()) - 6;
    // This owner ends in a pointer to mx1, which itself ends in a pointer to offset 12. The parser
    // has to get past such a chain to find the type that follows.
    reply.name({ "sub" }, mx1).word(15).word(1).word(0).word(60).word(0).word(20).name({ "mx2" }, 12);
    EXPECT_EQ(
        parse(reply, 2).table, (std::vector<std::string> { "10 mx1.example.com", "20 mx2.example.com" }));
}

TEST(MXQueryReply, PointersReachPast255)
{
    // 0xC1 0x00 points at offset 256, where a name waits behind padding.
    Reply reply(1);
    reply.mx(10, { "mail" }, 256);
    // Pads up to exactly 256 so that the name begins where the pointer leads. A reader using only
    // the low byte of the pointer would land at offset 0.
    while (reply.bytes.size() < 256)
        reply.byte(0xEE);
    reply.name({ "far", "example", "org" });
    EXPECT_EQ(parse(reply, 1).best, "mail.far.example.org");
}

TEST(MXQueryReply, BrokenNamesEndTheLookupWithError9)
{
    struct Case {
        const char* name;
        Reply reply;
    };
    Reply selfLoop(1);
    selfLoop.header(15, 0).word(10);
    // The size is taken before the word is appended, so it is the offset of the pointer itself,
    // 43.
    selfLoop.word(static_cast<uint16_t>(0xC000 | selfLoop.bytes.size()));
    Reply twoWayLoop(1);
    twoWayLoop.header(15, 0).word(10);
    const auto at = static_cast<uint16_t>(twoWayLoop.bytes.size());
    // The pointer at 43 leads to 45 and the one at 45 leads back to 43, so comparing a pointer
    // with its own offset alone would not end the loop.
    twoWayLoop.word(0xC000 | (at + 2)).word(0xC000 | at);
    // The name at 2040 claims 63 bytes, 15 more than the buffer holds.
    Reply labelPastTheBuffer(1);
    labelPastTheBuffer.mx(10, {}, 2040);
    while (labelPastTheBuffer.bytes.size() < 2040)
        labelPastTheBuffer.byte(0);
    labelPastTheBuffer.byte(63);
    const Case cases[] = {
        { "a pointer to itself", selfLoop },
        { "two pointers to each other", twoWayLoop },
        { "a pointer past the buffer", Reply(1).mx(10, { "mx" }, 0x3FFF) },
        { "a label running past the buffer", labelPastTheBuffer },
    };
    for (const Case& c : cases)
        EXPECT_EQ(raised([&] { parse(c.reply, 1); }), platform::core::vbErrSubscript) << c.name;
}

TEST(MXQueryReply, ARepliesCutShortGivesOnlyTheNamesThatArrivedWhole)
{
    Reply full(2);
    full.mx(20, { "backup", "example", "net" }).mx(10, { "primary", "example", "net" });
    // Header and question take 29 bytes, the answer header 12, the preference 2 and
    // backup.example.net 20, being 7 + 8 + 4 and the closing zero. From 63 bytes on, the first
    // record is whole.
    const std::size_t backupEnd = 29 + 12 + 2 + 20;
    ASSERT_EQ(parse(full, 2).best, "primary.example.net");
    // Cuts the reply at every length from the bare header to one byte short of complete. The
    // second record is therefore never whole, and backup is the best there can be although primary
    // has the lower preference.
    for (std::size_t size = 12; size < full.bytes.size(); ++size) {
        Reply cut = full;
        cut.bytes.resize(size);
        Parsed parsed;
        EXPECT_EQ(raised([&] { parsed = parse(cut, 2); }), 0) << size;
        EXPECT_EQ(parsed.best, size < backupEnd ? "" : "backup.example.net") << size;
        EXPECT_EQ(parsed.table.size(), size < backupEnd ? 0u : 1u) << size;
    }
    // A pointer past what arrived, though inside the buffer, ends the reading.
    EXPECT_EQ(parse(Reply(2).mx(10, {}, 1500).mx(20, { "mx" }, 12), 2).best, "");
}

class ResolverConfigFile : public ::testing::Test {
protected:
    // Writes the text as a resolver configuration and returns the state loaded from it. The path
    // has to be set before GetDNSInfo runs, or the settings would not come from the test's file.
    MXQueryState discover(const std::string& text)
    {
        capsilo::test::writeFile(dir / "resolv.conf", text);
        MXQueryState state;
        state.ResolverConfigPath = (dir / "resolv.conf").string();
        GetDNSInfo(state);
        return state;
    }
    capsilo::test::TempDir dir;
};

TEST_F(ResolverConfigFile, ServersInOrderAndTheDomainOrTheFirstSearchEntry)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> servers;
        std::string domain;
        std::string base;
    };
    // A domain line wins over a search line even when it comes later. The base is the last two
    // labels, lan.example.com giving example.com, and a single label stays as it is.
    const Case cases[] = {
        { "two servers, a domain", "nameserver 127.0.0.1\nnameserver 10.1.1.1\ndomain lan.example.com\n",
            { "127.0.0.1", "10.1.1.1" }, "lan.example.com", "example.com" },
        { "search only: its first entry", "search office.example.org example.org\nnameserver 127.0.0.53\n",
            { "127.0.0.53" }, "office.example.org", "example.org" },
        { "domain before search", "search a.example.net\ndomain b.example.net\nnameserver 127.0.0.1\n",
            { "127.0.0.1" }, "b.example.net", "example.net" },
        { "comments, blanks and options",
            "# nameserver 10.9.9.9\n; domain no.example\n\noptions edns0\n"
            "nameserver\t127.0.0.2  \ndomain\texample\n",
            { "127.0.0.2" }, "example", "example" },
    };
    for (const Case& c : cases) {
        const MXQueryState state = discover(c.text);
        EXPECT_EQ(state.DnsServers, c.servers) << c.name;
        EXPECT_EQ(state.DnsServerCount, static_cast<int32_t>(c.servers.size())) << c.name;
        EXPECT_EQ(state.DefaultDomain, c.domain) << c.name;
        EXPECT_EQ(state.BaseDomain, c.base) << c.name;
    }
}

TEST_F(ResolverConfigFile, QueriesThatCannotStartRaiseTheirTexts)
{
    struct Case {
        const char* name;
        std::string text;
        std::string domain;
        std::string description;
    };
    const Case cases[] = {
        { "no server", "domain example.com\n", "example.com",
            "No DNS entries found, MX Query cannot contine." },
        { "a domain of 4 characters", "nameserver 127.0.0.1\n", "a.de", "No Valid Domain Specified" },
        { "no domain and no default", "nameserver no-such-server\n", "", "No Valid Domain Specified" },
    };
    for (const Case& c : cases) {
        MXQueryState state = discover(c.text);
        try {
            MXQuery(state, c.domain);
            // Reached only if the call returns normally; without it a query that raises nothing
            // would pass unnoticed.
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const platform::core::VbError& e) {
            EXPECT_EQ(e.number(), 20000) << c.name;
            EXPECT_EQ(e.source(), "MXQuery") << c.name;
            EXPECT_EQ(e.description(), c.description) << c.name;
        }
    }
}

TEST(HostFromAddress, OnlyADottedAddressIsLookedUp)
{
    // A host name and an empty text give an empty result, and so does the broadcast address,
    // although it is dotted.
    EXPECT_EQ(HostFromAddress("mail.example.com"), "");
    EXPECT_EQ(HostFromAddress(""), "");
    EXPECT_EQ(HostFromAddress("255.255.255.255"), "");
}

} // namespace
