// The MX lookup against a scripted DNS server on 127.0.0.1. In a network
// namespace of its own (as CTest runs it) the server takes port 53, the
// lookup's own port; elsewhere a free one.
#include "app/delivery/ModMXQuery.h"

#include "tests/support/TempDir.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool inOwnNetworkNamespace()
{
    struct stat mine {
    }, first {};
    return ::stat("/proc/self/ns/net", &mine) == 0 && ::stat("/proc/1/ns/net", &first) == 0
        && mine.st_ino != first.st_ino;
}

// The server process, and the lines it prints: "ready PORT", then
// "query ID NAME" for each query it received.
class DnsPeer {
public:
    explicit DnsPeer(const std::string& zones)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = CAPSILO_TEST_DATA_DIR "/dns_peer.py";
        const std::string port = inOwnNetworkNamespace() ? "53" : "0";
        std::vector<std::string> argv = { "/usr/bin/python3", script, port, zones };
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
        const std::string ready = line(std::chrono::seconds(10));
        if (ready.starts_with("ready "))
            port_ = static_cast<uint16_t>(std::stoi(ready.substr(6)));
    }
    ~DnsPeer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }
    DnsPeer(const DnsPeer&) = delete;
    DnsPeer& operator=(const DnsPeer&) = delete;

    uint16_t port() const { return port_; }

    // The names asked so far, in order; `ids` receives their identifiers.
    // The server prints each before it answers, so a query that has
    // returned is listed.
    std::vector<std::string> queries(std::vector<int>* ids = nullptr)
    {
        for (std::string l = line(std::chrono::milliseconds(0)); !l.empty();
             l = line(std::chrono::milliseconds(0))) {
            const auto space = l.find(' ', 6);
            ids_.push_back(std::stoi(l.substr(6, space - 6)));
            names_.push_back(l.substr(space + 1));
        }
        if (ids)
            *ids = ids_;
        return names_;
    }

private:
    std::string line(std::chrono::milliseconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string l = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return l;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready { out_, POLLIN, 0 };
            if (::poll(&ready, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0)
                return {};
            char chunk[512];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            pending_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    uint16_t port_ = 0;
    std::string pending_;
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
