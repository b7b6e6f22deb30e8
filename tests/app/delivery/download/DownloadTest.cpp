/*
 * Runs clsDownload against a small HTTP server in a process of its own and checks the request, the
 * events and the file left behind. Watched hooks into the callbacks and records them, and its run
 * starts a download and waits for Finished. The fixture starts a server for each test and points
 * the static HttpPort at it, so a plain loopback address reaches it. The server gives back each
 * request as a line of hex digits, in the order in which they came. HttpPort and WaitMs are shared
 * by all downloads, so a test that changes WaitMs has to put it back.
 */
#include "app/delivery/clsDownload.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using capsilo::test::PeerProcess;
using capsilo::test::TempDir;

// Byte i is i % 256, so from 256 bytes on every byte value occurs, and a conversion as text or a
// lost piece shows up in the comparison.
std::string pattern(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

// No value means that the file could not be opened, which keeps a missing file apart from an empty
// one.
std::optional<std::string> contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two digits make one byte, "4745" giving "GE"; a single digit left at the end is dropped.
std::string unhex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// What the download told its owner, in order.
struct Watched {
    // The callbacks below capture this, so a Watched must stay where it was made and not be copied
    // or moved.
    clsDownload download;
    std::vector<std::string> events;
    std::vector<std::pair<int32_t, int32_t>> progress;
    int finished = 0;
    Watched()
    {
        download.Connected = [this] { events.push_back("Connected"); };
        download.Progress = [this](int32_t received, int32_t length) {
            // How many pieces a response arrives in is not fixed, so Progress calls in a row count
            // as one event; progress keeps each of them.
            if (events.empty() || events.back() != "Progress")
                events.push_back("Progress");
            progress.emplace_back(received, length);
        };
        download.Finished = [this] {
            events.push_back("Finished");
            ++finished;
        };
    }
    // True means that Finished came within the wait, not that the download worked: a failed one
    // finishes as well.
    bool run(const std::string& url, const fs::path& file, int waitMs = 10000)
    {
        EXPECT_TRUE(download.DoDownload(url, file.string()));
        return capsilo::test::waitFor([this] { return finished > 0; }, waitMs);
    }
};

class DownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        ASSERT_GT(peer.port(), 0);
        // Set again before each test, so the test that points it at a dead port need not restore
        // it.
        clsDownload::HttpPort = peer.port();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1" + path; }

    TempDir folder;
    PeerProcess peer { { CAPSILO_TEST_DATA_DIR "/http_peer.py", TempDir().path().string() } };
    // Built from folder, which therefore has to be declared first.
    const fs::path target = folder.path() / "Update.txt";
};

TEST_F(DownloadTest, SendsExactlyTheFiveRequestLinesThenRaisesItsEventsInOrder)
{
    Watched w;
    ASSERT_TRUE(w.run(url("/plain/3"), target));
    // The first 8 characters of the peer's line come before the hex digits.
    EXPECT_EQ(unhex(peer.line(std::chrono::seconds(5)).substr(8)),
        "GET /plain/3 HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(w.events, (std::vector<std::string> { "Connected", "Progress", "Finished" }));
    EXPECT_EQ(w.progress.back(), (std::pair<int32_t, int32_t> { 3, 3 }));
    EXPECT_EQ(contentOf(target), pattern(3));
}

// Only a whole 200 response leaves a file, moved into place at the close;
// everything else leaves none, and Finished comes once either way.
TEST_F(DownloadTest, AWholeResponseIsKeptDecodedAndAnythingElseLeavesNoFile)
{
    struct Case {
        const char* path;
        std::optional<std::string> file;
        // Every Progress's length; -1: not looked at.
        int32_t length;
    };
    // Responses without a usable total, such as the chunked one, are expected to report a length
    // of 0 while the received bytes still count up.
    const Case cases[] = {
        { "/plain/70000", pattern(70000), 70000 },
        { "/nolength/3000", pattern(3000), 0 },
        { "/headeronly", "hello", 5 },
        { "/split", "body", 4 },
        { "/chunked", "hello, world!", 0 },
        { "/http10", "old", 0 },
        { "/missing", std::nullopt, -1 },
        { "/short", std::nullopt, -1 },
        { "/brokenchunk", std::nullopt, -1 },
        { "/cutchunk", std::nullopt, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A file from before goes whatever comes.
        capsilo::test::writeFile(target, "from before");
        Watched w;
        ASSERT_TRUE(w.run(url(c.path), target));
        // Leaves time for a second Finished, which the count below would then show.
        capsilo::test::settle(100);
        EXPECT_EQ(w.finished, 1);
        EXPECT_EQ(contentOf(target), c.file);
        EXPECT_FALSE(fs::exists(w.download.PartialFile())) << "nothing half-written stays";
        if (c.length >= 0) {
            ASSERT_FALSE(w.progress.empty());
            for (const auto& [received, length] : w.progress)
                EXPECT_EQ(length, c.length) << received;
            // The file can be read here because the rows with a length of 0 or more all expect
            // one.
            EXPECT_EQ(w.progress.back().first, static_cast<int32_t>(c.file->size()));
        }
    }
}

TEST_F(DownloadTest, AHeaderAloneInTheFirstPieceReportsNoBodyYet)
{
    Watched w;
    ASSERT_TRUE(w.run(url("/headeronly"), target));
    // One report for the header and at least one for the body, whose 5 bytes come later.
    ASSERT_GE(w.progress.size(), 2u);
    EXPECT_EQ(w.progress.front(), (std::pair<int32_t, int32_t> { 0, 5 }));
    EXPECT_EQ(w.progress.back(), (std::pair<int32_t, int32_t> { 5, 5 }));
}

TEST_F(DownloadTest, ARefusedOrSilentServerEndsWithoutAFileWithinTheWait)
{
    const int32_t wait = clsDownload::WaitMs;
    // Far below the 5000 ms that run allows, so Finished can only come in time if the download
    // itself gives up on the silent server.
    clsDownload::WaitMs = 300;
    {
        Watched stalled;
        EXPECT_TRUE(stalled.run(url("/stall"), target, 5000)) << "the silence is bounded";
        EXPECT_EQ(stalled.finished, 1);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_FALSE(fs::exists(stalled.download.PartialFile()));
    }
    clsDownload::WaitMs = wait;
    // A port where nothing listens: the one the peer had, after it ended.
    clsDownload::HttpPort = [] {
        PeerProcess gone { { CAPSILO_TEST_DATA_DIR "/http_peer.py" } };
        return gone.port();
    }();
    Watched refused;
    // The start still succeeds; the refused connection shows only in Finished coming without a
    // file.
    EXPECT_TRUE(refused.run(url("/plain/3"), target, 5000));
    capsilo::test::settle(50);
    EXPECT_EQ(refused.finished, 1);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(DownloadTest, TheSchemeIsTakenOffInAnyCaseAndABareServerAsksForTheRoot)
{
    struct Case {
        const char* url;
        const char* host;
        const char* path;
    };
    // Only the http scheme is taken off. In the last row the text is split at its first slash,
    // which leaves "ftp:" as the host and "//host/file" as the path, and the failed attempt still
    // finishes once.
    const Case cases[] = {
        { "http://127.0.0.1/a/b.txt", "127.0.0.1", "/a/b.txt" },
        { "HTTP://127.0.0.1/x", "127.0.0.1", "/x" },
        { "hTtP://127.0.0.1/x", "127.0.0.1", "/x" },
        { "127.0.0.1", "127.0.0.1", "/" },
        { "http://127.0.0.1", "127.0.0.1", "/" },
        { "ftp://host/file", "ftp:", "//host/file" },
    };
    for (const Case& c : cases) {
        Watched w;
        w.run(c.url, target);
        EXPECT_EQ(w.download.Host(), c.host) << c.url;
        EXPECT_EQ(w.download.Path(), c.path) << c.url;
        EXPECT_EQ(w.finished, 1) << c.url;
    }
    // The bare server's request, as the peer read it.
    for (int i = 0; i < 3; ++i)
        peer.line(std::chrono::seconds(5));
    // The three lines dropped above belong to the first three rows; the fourth row is the first
    // one without a path.
    EXPECT_TRUE(unhex(peer.line(std::chrono::seconds(5)).substr(8)).starts_with("GET / HTTP/1.1\r\n"));
}

TEST_F(DownloadTest, ATargetThatCannotBeDeletedShowsTheFailureAndStartsNothing)
{
    // A folder with a file in it stands where the file should go.
    capsilo::test::writeFile(target / "inside", "x");
    std::vector<std::pair<std::string, int>> shown;
    const auto before
        = platform::ui::setMsgBoxHandler([&](const std::string& prompt, int style, const std::string&) {
              shown.emplace_back(prompt, style);
              return static_cast<int>(platform::ui::vbOK);
          });
    Watched w;
    EXPECT_FALSE(w.download.DoDownload(url("/plain/3"), target.string()));
    // Put back before the assertions, because a failed ASSERT leaves the test at once and the
    // handler refers to its local variables.
    platform::ui::setMsgBoxHandler(before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].first.starts_with("Fehler!\r\nError: ")) << shown[0].first;
    // "Fehler!" and its line break take 9 characters, so the search from there finds only a second
    // break, the one after the error line.
    EXPECT_NE(shown[0].first.find("\r\n", 9), std::string::npos) << "then the description";
    EXPECT_EQ(shown[0].second, platform::ui::vbCritical);
    capsilo::test::settle(100);
    EXPECT_TRUE(w.events.empty()) << "no event follows";
    EXPECT_TRUE(fs::exists(target / "inside"));
}

TEST_F(DownloadTest, AnAbortedDownloadRaisesNothingMoreAndLeavesNoFile)
{
    Watched w;
    ASSERT_TRUE(w.download.DoDownload(url("/stall"), target.string()));
    // Waits until data has come in, so that there is a partial file for the abort to remove.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return !w.progress.empty(); }));
    EXPECT_TRUE(fs::exists(w.download.PartialFile()));
    w.download.AbortDownload();
    // Gives events still under way the time to arrive, so that a late Finished would be counted.
    capsilo::test::settle(100);
    EXPECT_EQ(w.finished, 0);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(w.download.PartialFile()));
}

} // namespace
