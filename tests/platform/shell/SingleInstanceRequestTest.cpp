// Requests of later starts on the first instance's socket: what one sends
// arrives whole, more than a request may take and what is not one are
// dropped, and a connection that sends nothing stays a test.
#include "platform/shell/SingleInstance.h"
#include "tests/support/GuiTest.h"

#include <QLocalSocket>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::shell::SingleInstance;

namespace {

class SingleInstanceRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        SingleInstance::release();
        ASSERT_FALSE(SingleInstance::anotherInstanceRuns());
        SingleInstance::serve([this](const SingleInstance::Request& r) { got.push_back(r); });
    }
    void TearDown() override { SingleInstance::release(); }
    // Sends bytes as a peer would and closes.
    static void sendRaw(const QByteArray& bytes)
    {
        QLocalSocket peer;
        peer.connectToServer(QString::fromStdString(SingleInstance::socketPath()));
        ASSERT_TRUE(peer.waitForConnected(1000));
        if (!bytes.isEmpty()) {
            peer.write(bytes);
            ASSERT_TRUE(peer.waitForBytesWritten(1000));
        }
        peer.disconnectFromServer();
    }
    // Lets the server take what came, up to the marker request sent last.
    void settle()
    {
        ASSERT_TRUE(SingleInstance::sendRequest({ "/", "marker" }));
        ASSERT_TRUE(capsilo::test::waitFor([&] { return !got.empty() && got.back().argument == "marker"; }));
        got.pop_back();
    }
    std::vector<SingleInstance::Request> got;
};

TEST_F(SingleInstanceRequest, ARequestArrivesWithItsFolderAndArgument)
{
    ASSERT_TRUE(SingleInstance::sendRequest({ "/home/anna/Bilder", "\"Übersicht 2.cxp\"" }));
    settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].folder, "/home/anna/Bilder");
    EXPECT_EQ(got[0].argument, "\"Übersicht 2.cxp\"");

    // The largest request there may be still arrives.
    const std::string folder = "/f";
    const std::string longest(SingleInstance::kMaxRequestBytes - folder.size() - 1, 'a');
    ASSERT_TRUE(SingleInstance::sendRequest({ folder, longest }));
    settle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].argument, longest);
}

TEST_F(SingleInstanceRequest, ATestOrAnythingButAWholeRequestIsNoRequest)
{
    const std::string tooLong(SingleInstance::kMaxRequestBytes, 'a');
    EXPECT_FALSE(SingleInstance::sendRequest({ "/f", tooLong })) << "the sender keeps to the limit";
    const struct {
        const char* shows;
        QByteArray bytes;
    } cases[] = {
        { "a test sends nothing", {} },
        { "over the limit", QByteArray("/f\0", 3) + QByteArray(8190, 'a') },
        { "far over the limit", QByteArray("/f\0", 3) + QByteArray(20000, 'a') },
        { "no folder part", QByteArray("p.cxp") },
        { "a relative folder", QByteArray("home\0p.cxp", 10) },
        { "two separators", QByteArray("/f\0p\0q", 6) },
        { "not UTF-8", QByteArray("/f\0\xff\xfe.cxp", 8) },
    };
    for (const auto& c : cases) {
        sendRaw(c.bytes);
        settle();
        EXPECT_TRUE(got.empty()) << c.shows;
        got.clear();
    }
    settle();
    EXPECT_TRUE(got.empty()) << "nothing came late";
}

} // namespace
