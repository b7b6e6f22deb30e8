/*
 * Checks echoIPv4 against a live loopback, with datagram echo sockets allowed and then refused,
 * and against addresses that stay silent or have no route. The suite enters its own network first,
 * and each test sets the kernel's permission before it sends, since that decides which socket can
 * be opened.
 */
#include "platform/net/IcmpEcho.h"
#include "tests/support/OwnNetwork.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>

using namespace platform::net;

namespace {

uint32_t address(const char* dotted)
{
    return ::inet_addr(dotted);
}

// The echo runs in a network namespace of its own, where the test sets
// whether unprivileged echo sockets are allowed and routes addresses to the
// loopback that nothing answers.
class Echo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        isolated = capsilo::test::enterOwnNetwork(capsilo::test::SilentEchoRoute);
    }
    void SetUp() override
    {
        if (!isolated)
            GTEST_SKIP() << "no network namespace of our own";
    }
    static void allowEchoSockets(bool allow)
    {
        int status = -1;
        // The setting is a range of group ids, low end first: 0 to 2147483647 admits every group,
        // while 1 to 0 is empty and admits none.
        capsilo::test::runCommand(
            std::string("sysctl -q -w net.ipv4.ping_group_range='") + (allow ? "0 2147483647" : "1 0") + "'",
            &status);
        ASSERT_EQ(status, 0);
    }
    static inline bool isolated = false;
};

TEST_F(Echo, LoopbackAnswersWithTheSameDataOnEitherSocket)
{
    std::string probe;
    // 32 bytes from 8 up to 225, so values above 127 must survive the trip too.
    for (int i = 1; i <= 32; ++i)
        probe.push_back(char(i * 7 + 1));
    for (bool datagram : { true, false }) {
        allowEchoSockets(datagram);
        const EchoReply reply = echoIPv4(address("127.0.0.1"), probe, 255);
        ASSERT_TRUE(reply.answered) << "datagram socket " << datagram;
        EXPECT_EQ(reply.status, 0);
        EXPECT_EQ(reply.source, address("127.0.0.1"));
        EXPECT_EQ(reply.data, probe);
        EXPECT_LT(reply.roundTripMs, 255u);
    }
}

TEST_F(Echo, UnansweredOrUnroutableEchoGivesNoReply)
{
    allowEchoSockets(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(echoIPv4(address("10.7.0.5"), "probe", 255).answered);
    // The silent address must use up the 255 ms wait; 200 leaves some slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(echoIPv4(address("192.0.2.1"), "probe", 255).answered);
}

} // namespace
