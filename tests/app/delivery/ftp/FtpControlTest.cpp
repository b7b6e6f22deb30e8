/*
 * Drives an FTP client against servers started as child processes and checks it from three sides:
 * the events it raises, the commands the server logged and the files left in the server's root.
 * The suite enters namespaces of its own before it makes certificates; without them the tests are
 * skipped. A test starts a peer, connects to the port that peer reports, calls the client and
 * compares. Events pile up in the fixture until a test takes them, so a step is checked on its own
 * only after the earlier events are taken.
 */
#include "app/delivery/DeliveryState.h"
#include "app/delivery/FTP.h"
#include "app/delivery/modFunctions.h"
#include "platform/net/FtpReplies.h"
#include "tests/support/GuiTest.h"
#include "tests/support/LogLines.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAuthority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/time.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using capsilo::test::anyLineStarts;
using capsilo::test::linesOf;
using capsilo::test::PeerProcess;
using capsilo::test::readFile;
using capsilo::test::TempDir;
using capsilo::test::writeFile;

const std::string kPeers = CAPSILO_TEST_DATA_DIR;

// Every event in the order raised, as text.
struct Recorder : FtpEvents {
    // The texts have a fixed form, such as "progress 2500 1024", so one comparison of vectors
    // checks kind, numbers and order together.
    std::vector<std::string> events;
    // The numbers alone, because the text of an error can carry the server's own reply.
    // takeEvents() does not empty this list: a test that compares it whole needs either no earlier
    // error or its own clear().
    std::vector<int32_t> errors;
    // Lets a test call back into the client while a transfer is still running.
    std::function<void()> onProgress;
    void FtpError(const std::string& Error, const std::string& Func, int32_t ErrorNum) override
    {
        events.push_back("error " + Func + " " + std::to_string(ErrorNum) + " " + Error);
        errors.push_back(ErrorNum);
    }
    void FtpMessage(int32_t MsgNum) override { events.push_back("message " + std::to_string(MsgNum)); }
    void FtpProgress(int32_t Total, int32_t Current) override
    {
        events.push_back("progress " + std::to_string(Total) + " " + std::to_string(Current));
        // The event is stored before the hook runs, so whatever the hook raises comes after this
        // progress line.
        if (onProgress)
            onProgress();
    }
    void FtpListItem(int32_t Max, int32_t Count) override
    {
        events.push_back("list " + std::to_string(Max) + " " + std::to_string(Count));
    }
};

// Fills by i * 7 % 256. As 7 and 256 share no factor, 256 bytes in a row take each value once:
// index 36 gives 252 and index 37 gives 3. Size 0 gives an empty string.
std::string bytesOfEveryValue(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    // Line ends of both kinds, which an ASCII transfer would change.
    if (size > 8)
        bytes.replace(0, 5, "a\r\nb\n");
    // The replaced head has five characters for five, so the length holds. It also makes the first
    // block of 1024 differ from the second, which the pattern, repeating after 256 bytes, would
    // not do alone.
    return bytes;
}

// The tests run in network and mount namespaces of the process's own: port
// 21 is free there, and the system's certificate authorities are the test's.
class FtpControl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        isolated = capsilo::test::enterOwnNetworkAndMounts();
        // Leaves certificates null. SetUp() then skips before a test body can reach cert() or
        // keyOf(), which dereference it.
        if (!isolated)
            return;
        certificates = new TempDir;
        // "good" names the host the tests connect to, "wrong" names another host, and "stranger"
        // is expected to fail as coming from an unknown authority.
        ASSERT_TRUE(capsilo::test::makeTestAuthority(*certificates,
            { { "good", "IP:127.0.0.1,DNS:localhost" }, { "wrong", "DNS:wrong.example" },
                { "stranger", "" } }));
        capsilo::test::startGui();
    }
    static void TearDownTestSuite()
    {
        delete certificates;
        certificates = nullptr;
    }
    void SetUp() override
    {
        // GoogleTest still calls TearDown() after a skip, so Disconnect() then runs on a client
        // that was never given this recorder.
        if (!isolated)
            GTEST_SKIP() << "no network namespace of our own";
        fs::create_directories(root());
        // Milliseconds. It bounds the wait on a stuck peer; the timeout test lowers it before it
        // connects.
        delivery.Ftp.TimeoutMs = 5000;
        ftp.Events = &events;
        ftp.TransferType(FTP::kBinary);
    }
    // Disconnects while the peer and the recorder still live. Members are destroyed in reverse
    // order, so both would be gone by the time the client's own destructor ran.
    void TearDown() override { ftp.Disconnect(); }

    fs::path root() const { return dir / "root"; }
    fs::path log() const { return dir / "commands"; }
    std::string cert(const std::string& name) const { return (*certificates / (name + ".pem")).string(); }
    std::string keyOf(const std::string& name) const { return (*certificates / (name + ".key")).string(); }

    // pyftpdlib on the port with the options.
    void serve(int port = 21, std::vector<std::string> options = {})
    {
        // The peer writes the commands it receives to the log file, which commands() reads back.
        std::vector<std::string> args { kPeers + "/ftp_peer.py", root().string(), std::to_string(port),
            "--log", log().string() };
        args.insert(args.end(), options.begin(), options.end());
        // The new process starts before the assignment ends the old one. To serve again on the
        // same port, a test has to reset the peer first.
        peer = std::make_unique<PeerProcess>(args);
        ASSERT_GT(peer->port(), 0) << "the FTP peer did not start";
    }
    void serveScripted(const std::string& mode, const std::string& certificate = "good")
    {
        // No port is passed here: the scripted peer picks its own and reports it through port(),
        // so a second one can start while the first still runs.
        peer = std::make_unique<PeerProcess>(std::vector<std::string> {
            kPeers + "/scripted_peer.py", mode, log().string(), cert(certificate), keyOf(certificate) });
        ASSERT_GT(peer->port(), 0) << "the scripted peer did not start";
    }
    // Needs a running peer, since the port comes from it. The default arguments are the login that
    // the peer accepts.
    bool connect(const std::string& user = "anna", const std::string& password = "secret")
    {
        return ftp.Connect("Capsilo3Pro", "127.0.0.1", std::to_string(peer->port()), user, password);
    }
    // Reads the file again on each call, so two calls may see different lengths while the server
    // is still logging.
    std::vector<std::string> commands() const { return linesOf(log()); }
    // The exchange leaves an empty vector behind, so the next call returns just what was raised
    // since this one.
    std::vector<std::string> takeEvents() { return std::exchange(events.events, {}); }

    static inline bool isolated = false;
    static inline TempDir* certificates = nullptr;
    // The order of these members matters: the client is built on delivery.Ftp, so delivery has to
    // exist before it and outlive it. The peer comes last and therefore ends first, before the
    // folder it serves goes.
    TempDir dir;
    DeliveryState delivery;
    FTP ftp { delivery.Ftp };
    Recorder events;
    std::unique_ptr<PeerProcess> peer;
};

// An empty text means that only the error number is compared.
struct ConnectCase {
    const char* name;
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    int32_t number;
    std::string text;
};

// Each case begins with a working connection, so the failing Connect() must also give up the one
// it replaces, even when it refuses its arguments with 87.
TEST_F(FtpControl, AFailedConnectReportsOnceAndLeavesBothHandlesClosed)
{
    serve();
    const std::vector<ConnectCase> cases {
        { "a name that does not resolve", "no-such-host.invalid", "21", "anna", "secret", 12007,
            "Connect error code: 12007 Message: The server name could not be resolved." },
        { "nobody listens", "127.0.0.1", "1", "anna", "secret", 12029,
            "Connect error code: 12029 Message: The connection to the server could not be made." },
        { "a refused password", "127.0.0.1", "21", "anna", "wrong", 12014, "Login Incorrect" },
        { "an unknown user", "127.0.0.1", "21", "bert", "secret", 12014, "Login Incorrect" },
        { "a port of letters", "127.0.0.1", "ftp", "anna", "secret", 87, "" },
        { "port 0", "127.0.0.1", "0", "anna", "secret", 87, "" },
        { "a port beyond 65535", "127.0.0.1", "65536", "anna", "secret", 87, "" },
        { "a password with a line break", "127.0.0.1", "21", "anna", "secret\r\nDELE x", 87, "" },
    };
    for (const ConnectCase& c : cases) {
        ASSERT_TRUE(ftp.Connect("Capsilo3Pro", "127.0.0.1", "21", "anna", "secret")) << c.name;
        takeEvents();
        EXPECT_FALSE(ftp.Connect("Capsilo3Pro", c.host, c.port, c.user, c.password)) << c.name;
        // Exactly one event: closing the replaced connection raises no "message 5", and the
        // failure is not reported twice.
        ASSERT_EQ(events.events.size(), 1u) << c.name;
        // The last entry is compared because the numbers of the earlier cases are still in the
        // list.
        EXPECT_EQ(events.errors.back(), c.number) << c.name;
        if (!c.text.empty()) {
            EXPECT_EQ(events.events[0], "error Connect " + std::to_string(c.number) + " " + c.text) << c.name;
        }
        EXPECT_FALSE(delivery.Ftp.Connection) << c.name;
        EXPECT_FALSE(delivery.Ftp.Internet) << c.name;
        EXPECT_EQ(ftp.GetFTPDirectory(), "") << c.name << ": no connection is left";
        takeEvents();
    }
    // The server logs as it reads; each case's first connection ends by QUIT.
    const auto quits = [this] {
        const auto lines = commands();
        return std::count(lines.begin(), lines.end(), "QUIT");
    };
    // One QUIT for each of the eight cases. The server may write its log after the client has
    // moved on, hence the wait; "at least" leaves room for further QUITs.
    EXPECT_TRUE(capsilo::test::waitFor([&] { return quits() >= 8; })) << quits() << " connections closed";
    // Sent as it stands, the last case's password would end its line early and the rest would
    // arrive as a command of its own.
    EXPECT_FALSE(anyLineStarts(commands(), "DELE")) << "the line break never reached the server";
}

// An empty user name logs in as "anonymous". A login raises "message 0" and Disconnect() raises
// "message 5".
TEST_F(FtpControl, AUserAndTheAnonymousOneLogInOnAnyPortAndSeeTheRoot)
{
    serve(50021);
    for (const std::string user : { "anna", "" }) {
        ASSERT_TRUE(connect(user, user.empty() ? "" : "secret")) << user;
        EXPECT_EQ(takeEvents(), std::vector<std::string> { "message 0" });
        EXPECT_EQ(ftp.GetFTPDirectory(), "/");
        ftp.Disconnect();
        EXPECT_EQ(takeEvents(), std::vector<std::string> { "message 5" });
    }
    EXPECT_TRUE(anyLineStarts(commands(), "USER anonymous"));
    // The loop has already disconnected, so this call has nothing to close and still raises its
    // message.
    ftp.Disconnect();
    EXPECT_EQ(takeEvents(), std::vector<std::string> { "message 5" }) << "also without a connection";
}

// Lists the progress events only; the loop appends the closing "message 4".
struct UploadCase {
    const char* name;
    std::size_t fileSize;
    std::vector<std::string> progress;
};

TEST_F(FtpControl, UploadsRaiseOneProgressPerBlockAndStoreTheBytesUnchanged)
{
    serve();
    ASSERT_TRUE(connect());
    // Blocks are 1024 bytes: 2500 bytes give 1024, 2048 and then the rest. An empty file still
    // reports once, and 2048 bytes end with the second block, with no empty third one.
    const std::vector<UploadCase> cases {
        { "2500 bytes", 2500, { "progress 2500 1024", "progress 2500 2048", "progress 2500 2500" } },
        { "an empty file", 0, { "progress 0 0" } },
        { "two whole blocks", 2048, { "progress 2048 1024", "progress 2048 2048" } },
    };
    for (const UploadCase& c : cases) {
        const std::string bytes = bytesOfEveryValue(c.fileSize);
        const fs::path local = dir / "local.bin";
        writeFile(local, bytes);
        takeEvents();
        // A local path with an empty text sends the file. The calls further down pass an empty
        // path and send the text itself.
        ftp.UploadFile("up.bin", local.string(), "");
        std::vector<std::string> expected = c.progress;
        expected.push_back("message 4");
        EXPECT_EQ(takeEvents(), expected) << c.name;
        EXPECT_EQ(readFile(root() / "up.bin"), bytes) << c.name;
    }
    // A string of 2048 characters goes in two blocks, each byte once.
    const std::string text = bytesOfEveryValue(2048);
    ftp.UploadFile("text.bin", "", text);
    EXPECT_EQ(
        takeEvents(), (std::vector<std::string> { "progress 2048 1024", "progress 2048 2048", "message 4" }));
    EXPECT_EQ(readFile(root() / "text.bin"), text);
    EXPECT_TRUE(anyLineStarts(commands(), "TYPE I"));
    // ASCII mode asks the server for TYPE A; the client changes no byte.
    ftp.TransferType(FTP::kAscii);
    // The text has no line ends, so a server that converts them in ASCII mode has nothing to
    // change and the comparison stays exact.
    const std::string plain(3000, 'p');
    ftp.UploadFile("plain.txt", "", plain);
    EXPECT_EQ(readFile(root() / "plain.txt"), plain);
    EXPECT_EQ(ftp.DownloadFile("plain.txt", "", true), plain);
    EXPECT_TRUE(anyLineStarts(commands(), "TYPE A"));
}

// Five calls give five errors in call order, and the log shows that no transfer was asked for.
TEST_F(FtpControl, TheUploadsOwnChecksComeBeforeTheServer)
{
    serve();
    ASSERT_TRUE(connect());
    takeEvents();
    // With neither a path nor a text there is nothing to send. The next call has a path, but no
    // file is there.
    ftp.UploadFile("x", "", "");
    ftp.UploadFile("x", (dir / "missing").string(), "");
    ftp.MakeDir("");
    // Asks for a file, not a string, without saying where to save it.
    ftp.DownloadFile("x", "", false);
    ftp.DownloadFile("", (dir / "y").string(), false);
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> { "error UploadFile 12299 Nothing was inputed to save",
            "error UploadFile 12399 File does not exist", "error MakeDir 12799 No Directory Entered",
            "error DownloadFile 12099 File To Save To Not Set, But Open as String is False",
            "error DownloadFile 12699 No file specified" }));
    EXPECT_FALSE(anyLineStarts(commands(), "STOR"));
    EXPECT_FALSE(anyLineStarts(commands(), "RETR"));
}

// A read that fills its block does not show that the data has ended, so the client reads on until
// a block comes back short.
TEST_F(FtpControl, ADownloadReadsUntilAShortBlockAndReturnsOrWritesTheBytes)
{
    serve();
    const std::string bytes = bytesOfEveryValue(2048);
    writeFile(root() / "two.bin", bytes);
    ASSERT_TRUE(connect());
    takeEvents();
    EXPECT_EQ(ftp.DownloadFile("two.bin", "", true), bytes);
    // The blocks of 1024 and 1024 are both full, so a third read returns 0 bytes and reports 2048
    // again. Uploads of the same size know their length and raise two events.
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> {
            "progress 2048 1024", "progress 2048 2048", "progress 2048 2048", "message 3" }));
    const fs::path saved = dir / "saved.bin";
    // Existing content that a successful download has to replace completely.
    writeFile(saved, "an older file");
    // The returned string is filled only when the caller asks for a string; here the bytes go to
    // the file.
    EXPECT_EQ(ftp.DownloadFile("two.bin", saved.string(), false), "");
    EXPECT_EQ(readFile(saved), bytes);
    takeEvents();
    EXPECT_EQ(ftp.DownloadFile("none.bin", saved.string(), false), "");
    // The whole list can be compared because nothing failed earlier in this test.
    ASSERT_EQ(events.errors, std::vector<int32_t> { 12003 });
    // The number is the client's own, while the server's reply code is carried in the text.
    EXPECT_NE(events.events[0].find("550"), std::string::npos) << events.events[0];
    EXPECT_EQ(readFile(saved), bytes) << "a failed download leaves the local file";
}

// 5000 bytes would take five blocks. The first progress event closes the connection from inside
// UploadFile(), so four blocks remain unsent.
TEST_F(FtpControl, AnEscapeDisconnectEndsTheUploadAtTheNextBlock)
{
    serve();
    ASSERT_TRUE(connect());
    const fs::path local = dir / "big.bin";
    writeFile(local, bytesOfEveryValue(5000));
    takeEvents();
    events.onProgress = [this] {
        events.onProgress = nullptr;
        ftp.Disconnect();
    };
    ftp.UploadFile("big.bin", local.string(), "");
    // The order shows the nesting: "message 5" comes from the hook, then the upload finds its
    // connection closed and reports 6. "message 4" follows even so, which makes it the end of the
    // call and not a sign of success.
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> { "progress 5000 1024", "message 5",
            "error UploadAsFile 6 UploadAsFile error code: 6 Message: The connection is closed.",
            "message 4" }));
    EXPECT_FALSE(delivery.Ftp.Connection);
}

TEST_F(FtpControl, ListingsPutFoldersFirstWithTheServersTimesAndSizes)
{
    // The same expectations run against a server with machine-readable listings and one without,
    // so the client has to read both formats into equal items.
    for (const bool machine : { true, false }) {
        SCOPED_TRACE(machine ? "MLSD" : "LIST");
        fs::remove_all(root());
        fs::create_directories(root() / "empty");
        for (const char* name : { "file one.txt", "folder1", "file2.jpg", "folder2" }) {
            if (std::string(name).rfind("folder", 0) == 0)
                fs::create_directory(root() / name);
            else
                writeFile(root() / name, std::string(std::string(name).size() * 100, 'x'));
        }
        // 4 March 2021, 05:06:07 UTC; a listing by LIST gives the day only.
        const struct timeval times[2] = { { 1614834367, 0 }, { 1614834367, 0 } };
        // Sets access and modification time. Only this file gets a known time, because only its
        // times are compared.
        ASSERT_EQ(::utimes((root() / "file2.jpg").c_str(), times), 0);
        if (machine)
            serve();
        else
            serve(21, { "--without", "MLSD", "--without", "MLST" });
        ASSERT_TRUE(connect());
        takeEvents();
        ftp.GetDirectoryListing("");
        // The first number stays 100 while the second counts the items, so it is not the number of
        // entries.
        EXPECT_EQ(takeEvents(),
            (std::vector<std::string> {
                "list 100 1", "list 100 2", "list 100 3", "list 100 4", "list 100 5" }));
        ASSERT_EQ(ftp.Directory().size(), 5u);
        // Compares addresses: both names give the same container, not a copy.
        EXPECT_EQ(&ftp.Directory(), &ftp.mCol);
        std::vector<std::string> folders, files;
        // The three folders must fill indexes 0 to 2. The order within a group is left open, so
        // names are gathered by kind and sorted before they are compared.
        for (std::size_t i = 0; i < ftp.mCol.size(); ++i) {
            const cDirItem& item = ftp.mCol[i];
            EXPECT_EQ(item.Directory, i < 3) << item.Filename;
            EXPECT_EQ(item.Normal, i >= 3) << item.Filename;
            (item.Directory ? folders : files).push_back(item.Filename);
        }
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(folders, (std::vector<std::string> { "empty", "folder1", "folder2" }));
        EXPECT_EQ(files, (std::vector<std::string> { "file one.txt", "file2.jpg" }));
        const auto jpg = std::find_if(
            ftp.mCol.begin(), ftp.mCol.end(), [](const cDirItem& i) { return i.Filename == "file2.jpg"; });
        ASSERT_NE(jpg, ftp.mCol.end());
        // The file was written with 100 bytes per character of its name, and "file2.jpg" has nine.
        EXPECT_EQ(jpg->FileSize, 900);
        const int64_t written = machine ? *platform::net::fileTimeOf(2021, 3, 4, 5, 6, 7, 0)
                                        : *platform::net::fileTimeOf(2021, 3, 4, 0, 0, 0, 0);
        EXPECT_DOUBLE_EQ(jpg->LastWriteTime.value, modFunctions::FileTimeToDate(written).value);
        // The expected item carries the one listed time in both fields.
        EXPECT_DOUBLE_EQ(jpg->CreationTime.value, jpg->LastWriteTime.value);

        ftp.GetDirectoryListing("/empty");
        EXPECT_TRUE(ftp.mCol.empty()) << "a second listing empties the first";
        EXPECT_TRUE(takeEvents().empty());
        ftp.GetDirectoryListing("*.jpg");
        ASSERT_EQ(ftp.mCol.size(), 1u);
        EXPECT_EQ(ftp.mCol[0].Filename, "file2.jpg");
        // folder1 is empty, so an empty result shows that its content was listed. Treated as a
        // name to match, the path would have given one item.
        ftp.GetDirectoryListing("/folder1");
        EXPECT_TRUE(ftp.mCol.empty()) << "a folder's path lists its entries";
        EXPECT_EQ(anyLineStarts(commands(), "MLSD"), machine);
        ftp.Disconnect();
        // Frees port 21 for the next round. The log goes too, or lines of the first round could
        // answer the check for MLSD in the second.
        peer.reset();
        fs::remove(log());
    }
}

// "shot" is also the beginning of "shot2". The later rename works only if deleting the first left
// the second alone.
TEST_F(FtpControl, FoldersAndFilesAreMadeRenamedAndDeletedByExactName)
{
    serve();
    writeFile(root() / "shot", "1");
    writeFile(root() / "shot2", "2");
    fs::create_directory(root() / "old");
    ASSERT_TRUE(connect());
    takeEvents();
    // The same call removes a file and then a folder, with the same message for both.
    ftp.DeleteSelection("shot");
    ftp.DeleteSelection("old");
    ftp.MakeDir("new");
    ftp.RenameSelection("shot2", "renamed");
    EXPECT_EQ(
        takeEvents(), (std::vector<std::string> { "message 2", "message 2", "message 6", "message 1" }));
    EXPECT_FALSE(fs::exists(root() / "shot"));
    EXPECT_FALSE(fs::exists(root() / "old"));
    EXPECT_TRUE(fs::is_directory(root() / "new"));
    EXPECT_EQ(readFile(root() / "renamed"), "2");

    EXPECT_TRUE(ftp.SetDirectory("/new"));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/new");
    EXPECT_TRUE(takeEvents().empty()) << "a folder change raises nothing";
    EXPECT_FALSE(ftp.SetDirectory("/missing"));
    ASSERT_EQ(events.errors, std::vector<int32_t> { 12003 });
    // Only the beginning is fixed: function, number and reply code. The wording after it is the
    // server's.
    EXPECT_EQ(events.events[0].rfind("error SetDirectory 12003 550 ", 0), 0u) << events.events[0];
    EXPECT_EQ(ftp.GetFTPDirectory(), "/new") << "the state is unchanged";
}

struct UnsafeCase {
    const char* name;
    std::function<void(FTP&, const std::string& local)> call;
    std::string func;
};

// A command ends at its line break, so a name containing one could carry a second command. Each
// call must fail with 87 before anything is sent, and the file "keep" has to survive.
TEST_F(FtpControl, NamesWithLineBreaksOrNulAreRefusedAndNeverSent)
{
    serve();
    writeFile(root() / "keep", "kept");
    const fs::path local = dir / "local.bin";
    writeFile(local, "data");
    ASSERT_TRUE(connect());
    const std::string injected = "x\r\nDELE keep";
    // The cases use CR LF, a bare LF and a NUL. The string with the NUL is given its length of 11,
    // as it would otherwise end after "a" and be a valid name. The upload's local file exists, so
    // its failure comes from the remote name.
    const std::vector<UnsafeCase> cases {
        { "an upload's name", [&](FTP& f, const std::string& l) { f.UploadFile(injected, l, ""); },
            "UploadAsFile" },
        { "a folder", [&](FTP& f, const std::string&) { f.SetDirectory("a\nDELE keep"); }, "SetDirectory" },
        { "a new folder", [&](FTP& f, const std::string&) { f.MakeDir(std::string("a\0DELE keep", 11)); },
            "MakeDir" },
        { "a new name", [&](FTP& f, const std::string&) { f.RenameSelection("keep", injected); },
            "RenameSelection" },
        { "a download", [&](FTP& f, const std::string&) { f.DownloadFile(injected, "", true); },
            "DownloadFile" },
        { "a listing's filter", [&](FTP& f, const std::string&) { f.GetDirectoryListing(injected); },
            "GetDirectoryListing" },
    };
    for (const UnsafeCase& c : cases) {
        takeEvents();
        events.errors.clear();
        c.call(ftp, local.string());
        ASSERT_FALSE(events.errors.empty()) << c.name;
        // The first error counts; a call may report more after it.
        EXPECT_EQ(events.errors.front(), 87) << c.name;
        EXPECT_EQ(events.events.front().rfind("error " + c.func + " 87 ", 0), 0u)
            << c.name << events.events[0];
    }
    EXPECT_EQ(readFile(root() / "keep"), "kept");
    // Searches whole lines, so the command is also found in the middle of one.
    for (const std::string& line : commands())
        EXPECT_EQ(line.find("DELE"), std::string::npos) << line;
}

struct ModeCase {
    const char* name;
    int32_t connectionType;
    std::vector<std::string> options;
    const char* command;
};

// The second case has the server announce an address where it does not listen. The transfers
// succeed only if the client takes the port from that reply and keeps the host of the control
// connection.
TEST_F(FtpControl, DataConnectionsGoToTheControlConnectionsPeerInEveryMode)
{
    const std::vector<ModeCase> cases {
        { "extended passive", FTP::kPassive, {}, "EPSV" },
        { "passive naming another address", FTP::kPassive,
            { "--without", "EPSV", "--masquerade", "10.1.2.3" }, "PASV" },
        { "active", 0, {}, "PORT" },
    };
    for (const ModeCase& c : cases) {
        // Starts the round with an empty log, so the expected command must come from this mode.
        fs::remove(log());
        serve(21, c.options);
        ftp.ConnectionType(c.connectionType);
        ASSERT_TRUE(connect()) << c.name;
        const std::string bytes = bytesOfEveryValue(3000);
        ftp.UploadFile("mode.bin", "", bytes);
        EXPECT_EQ(readFile(root() / "mode.bin"), bytes) << c.name;
        EXPECT_EQ(ftp.DownloadFile("mode.bin", "", true), bytes) << c.name;
        // Filtering by the file's own name gives one item, and takes the listing through the same
        // kind of data connection.
        ftp.GetDirectoryListing("mode.bin");
        EXPECT_EQ(ftp.mCol.size(), 1u) << c.name;
        EXPECT_TRUE(events.errors.empty()) << c.name << ": " << events.events.back();
        EXPECT_TRUE(anyLineStarts(commands(), c.command)) << c.name;
        ftp.Disconnect();
        peer.reset();
    }
}

// The login must follow the switch to TLS and the protection of the data channel; uploads,
// downloads and listings then have to work encrypted.
TEST_F(FtpControl, AServerOfferingTlsGetsTheLoginOnlyOverAVerifiedUpgrade)
{
    serve(21, { "--tls", cert("good"), keyOf("good") });
    ASSERT_TRUE(connect());
    EXPECT_TRUE(delivery.Ftp.Connection->Encrypted());
    const std::string bytes = bytesOfEveryValue(4000);
    ftp.UploadFile("secret.bin", "", bytes);
    EXPECT_EQ(readFile(root() / "secret.bin"), bytes);
    EXPECT_EQ(ftp.DownloadFile("secret.bin", "", true), bytes);
    ftp.GetDirectoryListing("");
    EXPECT_EQ(ftp.mCol.size(), 1u);
    EXPECT_TRUE(events.errors.empty()) << events.events.back();
    const auto lines = commands();
    // Gives the index of the first line with the prefix, or the number of lines if there is none.
    // A missing AUTH, PBSZ or PROT therefore fails its comparison below.
    const auto at = [&](const std::string& prefix) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(prefix, 0) == 0;
        }) - lines.begin();
    };
    EXPECT_LT(at("AUTH TLS"), at("PBSZ 0"));
    EXPECT_LT(at("PBSZ 0"), at("PROT P"));
    EXPECT_LT(at("PROT P"), at("USER anna"));
}

struct CertificateCase {
    const char* name;
    const char* certificate;
    int32_t number;
};

// The server offers TLS in both cases, but its certificate does not hold. The client must stop
// there, and not go on with an unencrypted login.
TEST_F(FtpControl, ACertificateThatFailsEndsTheConnectBeforeTheLogin)
{
    const std::vector<CertificateCase> cases {
        { "another host's name", "wrong", 12038 },
        { "an authority the system does not know", "stranger", 12045 },
    };
    for (const CertificateCase& c : cases) {
        fs::remove(log());
        serveScripted("tls", c.certificate);
        takeEvents();
        // takeEvents() leaves the numbers, so the previous case's error has to be cleared here.
        events.errors.clear();
        EXPECT_FALSE(connect()) << c.name;
        EXPECT_EQ(events.errors, std::vector<int32_t> { c.number }) << c.name;
        EXPECT_FALSE(delivery.Ftp.Connection) << c.name;
        const auto lines = commands();
        // Shows that the upgrade was tried, so the missing USER and PASS result from the
        // certificate and not from an earlier failure.
        EXPECT_TRUE(anyLineStarts(lines, "AUTH TLS")) << c.name;
        EXPECT_FALSE(anyLineStarts(lines, "USER")) << c.name;
        EXPECT_FALSE(anyLineStarts(lines, "PASS")) << c.name;
    }
}

TEST_F(FtpControl, AReplyThatNeverComesEndsTheCallAtTheTimeout)
{
    serveScripted("silent");
    // Has to be set before connect(), which would otherwise wait the fixture's five seconds.
    delivery.Ftp.TimeoutMs = 300;
    EXPECT_FALSE(connect());
    EXPECT_EQ(events.errors, std::vector<int32_t> { 12002 });
    EXPECT_EQ(events.events[0],
        "error Connect 12002 Connect error code: 12002 Message: The server did not answer in time.");
    EXPECT_FALSE(delivery.Ftp.Connection);
}

} // namespace
