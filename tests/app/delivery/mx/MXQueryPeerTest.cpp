// The MX lookup against a scripted DNS server on 127.0.0.1. In a network
// namespace of its own (as CTest runs it) the server takes port 53, the
// lookup's own port; elsewhere a free one.
#include "app/delivery/ModMXQuery.h"

#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool inOwnNetworkNamespace()
{
    struct stat mine = {};
    struct stat first = {};
    return ::stat("/proc/self/ns/net", &mine) == 0 && ::stat("/proc/1/ns/net", &first) == 0
        && mine.st_ino != first.st_ino;
}

// The server, and the queries it printed ("query ID NAME"), each before it
// answered, so a query that has returned is listed.
class DnsPeer {
public:
    explicit DnsPeer(const std::string& zones)
        : peer_({ CAPSILO_TEST_DATA_DIR "/dns_peer.py", inOwnNetworkNamespace() ? "53" : "0", zones })
    {
    }

    uint16_t port() const { return static_cast<uint16_t>(peer_.port()); }

    // The names asked so far, in order; `ids` receives their identifiers.
    std::vector<std::string> queries(std::vector<int>* ids = nullptr)
    {
        for (std::string l = peer_.line(std::chrono::milliseconds(0)); !l.empty();
             l = peer_.line(std::chrono::milliseconds(0))) {
            const auto space = l.find(' ', 6);
            ids_.push_back(std::stoi(l.substr(6, space - 6)));
            names_.push_back(l.substr(space + 1));
        }
        if (ids)
            *ids = ids_;
        return names_;
    }

private:
    capsilo::test::PeerProcess peer_;
    std::vector<std::string> names_;
    std::vector<int> ids_;
};

// The zones of every test: the machine's domain is lan.example.com, so
// example.com bounds the parent-domain retry.
constexpr const char* Zones = R"({
  "example.com": {"mx": [[5, "mx.example.com"]]},
  "prefs.example.com": {"mx": [[20, "c.prefs.example.com"], [10, "a.prefs.example.com"], [10, "b.prefs.example.com"]]},
  "alias.example.com": {"cname": "prefs.example.com", "mx": [[10, "a.prefs.example.com"]]},
  "decoyed.example.com": {"decoys": ["id", "question", "port", "address"], "mx": [[30, "real.decoyed.example.com"]]},
  "silent.example.com": {"silent": true}
})";

class MXQueryPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(peer.port(), 0) << "the DNS peer did not start";
        // Only the first server is ever asked; nothing listens at the second.
        capsilo::test::writeFile(
            dir / "resolv.conf", "nameserver 127.0.0.1\nnameserver 127.0.0.3\ndomain lan.example.com\n");
        state.ResolverConfigPath = (dir / "resolv.conf").string();
        state.DnsPort = peer.port();
    }

    capsilo::test::TempDir dir;
    DnsPeer peer { Zones };
    MXQueryState state;
};

TEST_F(MXQueryPeer, TheLowestPreferenceFirstInAnswerOrderIsChosen)
{
    EXPECT_EQ(ModMXQuery::MXQuery(state, "prefs.example.com"), "a.prefs.example.com");
    ASSERT_EQ(state.MXCount, 3);
    std::vector<std::string> table;
    for (const MXRecord& r : state.MXTable)
        table.push_back(std::to_string(r.Preference) + " " + r.Host);
    EXPECT_EQ(table,
        (std::vector<std::string> {
            "10 a.prefs.example.com", "10 b.prefs.example.com", "20 c.prefs.example.com" }));
    EXPECT_EQ(state.DnsServers, (std::vector<std::string> { "127.0.0.1", "127.0.0.3" }));
}

TEST_F(MXQueryPeer, ADomainWithoutAnswersIsRetriedUpToTheBaseDomain)
{
    struct Case {
        const char* name;
        std::string domain;
        std::string found;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        { "two labels below the base domain", "mail.lan.example.com", "mx.example.com",
            { "mail.lan.example.com", "lan.example.com", "example.com" } },
        { "no domain: the machine's", "", "mx.example.com", { "lan.example.com", "example.com" } },
        { "the base domain itself is not retried", "example.com", "mx.example.com", { "example.com" } },
        { "a domain outside the base domain is not retried", "nothing.example.org", "",
            { "nothing.example.org" } },
    };
    std::size_t before = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(ModMXQuery::MXQuery(state, c.domain), c.found) << c.name;
        const std::vector<std::string> asked = peer.queries();
        EXPECT_EQ(std::vector<std::string>(asked.begin() + static_cast<long>(before), asked.end()), c.asked)
            << c.name;
        before = asked.size();
    }
    // Every query drew its own identifier; none is the fixed one of old.
    std::vector<int> ids;
    peer.queries(&ids);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x11DF), 0);
    EXPECT_NE(std::count(ids.begin(), ids.end(), ids.front()), static_cast<long>(ids.size()));
}

TEST_F(MXQueryPeer, ACnameBeforeTheMXAnswersGivesNoExchanger)
{
    EXPECT_EQ(ModMXQuery::MXQuery(state, "alias.example.com"), "");
    EXPECT_EQ(state.MXCount, 0);
    EXPECT_EQ(peer.queries(), (std::vector<std::string> { "alias.example.com" }));
}

TEST_F(MXQueryPeer, RepliesOfAnotherIdentifierQuestionOrSourceAreDropped)
{
    // Four replies naming decoy-*.invalid at preference 0 come first: with
    // another identifier, another question, from another port and from
    // 127.0.0.2; the lookup waits on for the real one.
    EXPECT_EQ(ModMXQuery::MXQuery(state, "decoyed.example.com"), "real.decoyed.example.com");
    EXPECT_EQ(state.MXCount, 1);
}

TEST_F(MXQueryPeer, NoReplyEndsTheWaitAfterFiveSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    try {
        ModMXQuery::MXQuery(state, "silent.example.com");
        ADD_FAILURE() << "no failure raised";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), 20000);
        EXPECT_EQ(e.description(), "Problem receiving MX query");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(peer.queries(), (std::vector<std::string> { "silent.example.com" }));
}

} // namespace
