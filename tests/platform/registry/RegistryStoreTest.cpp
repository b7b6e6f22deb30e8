/*
 * Exercises the registry calls against real files, checking status codes, stored bytes, file modes
 * and what other processes see. Most steps go through writeValue and readValue, which open a key
 * of their own each time, so no handle lives on when a test moves or closes the store. The Store
 * is shared by the whole process: tests point it at a file, and close it to make the next call
 * open that file again. Test bodies that need a second process run through spawn and report by
 * exit status, because a gtest failure recorded in a child would not reach the parent.
 */
#include "platform/registry/Batch.h"
#include "platform/registry/ReadScope.h"
#include "platform/registry/StoreProbe.h"
#include "tests/platform/registry/RegistryFixture.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::registry;
using capsilo::test::readFile;
using capsilo::test::runCommand;
using capsilo::test::writeFile;

namespace {

// Both helpers use this one key, so tests tell values apart by name alone, and deleting its
// ancestor "Software" clears them all.
constexpr std::string_view kKey = "Software\\MORVIDA\\CAPSILO3SE\\Settings";

// Creates the key if it is missing, so it also works on an empty store. Returns the first failure,
// whether from making the key or from setting the value.
LSTATUS writeValue(std::string_view name, uint32_t number)
{
    Key key;
    if (LSTATUS rc = RegCreateKeyEx(HKEY_CURRENT_USER, kKey, KEY_ALL_ACCESS, key))
        return rc;
    // Lowest byte first: 258 is stored as 02 01 00 00. The SQL in the read scope test writes the
    // same layout by hand.
    const uint8_t data[4] = { static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
        static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24) };
    return RegSetValueEx(key, name, REG_DWORD, data);
}

// The number stored under name, or the failure as a negative number.
int64_t readValue(std::string_view name)
{
    Key key;
    uint8_t data[4] = {};
    uint32_t size = sizeof data;
    // Opens without creating, so a read leaves no key behind. A failed open skips the query and
    // its code is returned instead.
    LSTATUS rc = RegOpenKeyEx(HKEY_CURRENT_USER, kKey, KEY_READ, key);
    if (!rc)
        rc = RegQueryValueEx(key, name, nullptr, data, &size);
    if (rc)
        return -rc;
    // The top byte is widened before the shift, so 0xFFFFFFFF reads as 4294967295 and not as -1.
    // Stored numbers are therefore never negative and cannot be mistaken for a failure.
    return data[0] | data[1] << 8 | data[2] << 16 | static_cast<int64_t>(data[3]) << 24;
}

// A child process: body's result is its exit status. The parent's connection
// is closed first, as a child must not share it.
pid_t spawn(const std::function<int()>& body)
{
    Store::instance().close();
    // The child leaves through _exit, which runs no static destructors or exit handlers. A store
    // still open in the child is thus not closed, and its log stays on disk; some tests below use
    // this to stand for a killed writer. Locals of body, such as a Batch, are still destroyed when
    // body returns.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit status is 0 to 255, so -1 can only mean that the child did not exit by itself, for
    // example because a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child process, as an unprivileged user when the tests run as
// root (who may write any file); body's result is its exit status. `folder`
// and all it holds become that user's, and the test root lets the user pass.
int asUnprivilegedUser(const std::filesystem::path& folder, const std::function<int()>& body)
{
    constexpr uid_t kNobody = 65534;
    // Without root the body still runs in a child, but as the current user, and no owner or mode
    // is changed here.
    const bool root = geteuid() == 0;
    if (root) {
        (void)!lchown(folder.c_str(), kNobody, kNobody);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            (void)!lchown(entry.path().c_str(), kNobody, kNobody);
        // Search permission without read permission: the other user can reach a known path below
        // the root but cannot list it.
        chmod(capsilo::test::testRoot().c_str(), 0711);
    }
    const int status = waitFor(spawn([&] {
        // The group must change first, since after setuid the process no longer has the right to
        // change it. 90 lies apart from the small step numbers that the bodies return.
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            return 90;
        return body();
    }));
    // Must follow waitFor, as the child needs to pass through the root for as long as it runs.
    if (root)
        chmod(capsilo::test::testRoot().c_str(), 0700);
    return status;
}

// Carries single bytes one way, to put steps of two processes in order. It must be made before
// spawn so that both sides inherit the descriptors.
struct Pipe {
    Pipe()
    {
        if (pipe(fd) != 0)
            throw std::runtime_error("pipe");
    }
    ~Pipe()
    {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    void send(char c) const { (void)!::write(fd[1], &c, 1); }
    char receive() const
    {
        // A failed read or the end of the stream gives '\0', which matches none of the letters the
        // tests send.
        char c = 0;
        return ::read(fd[0], &c, 1) == 1 ? c : '\0';
    }
    int fd[2];
};

} // namespace

TEST_F(RegistryTest, TheDefaultFileIsPrivateAndKeepsAWriteAheadLog)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // An empty path selects the default location, which follows XDG_CONFIG_HOME. The variable has
    // to be set before this, and the path chosen by SetUp is dropped.
    Store::instance().setPath({});
    EXPECT_EQ(Store::instance().path(), dir / "config/Capsilo3SE/registry.db");

    EXPECT_EQ(writeValue("Style", 2), ERROR_SUCCESS);
    struct stat st { };
    // Checked while the connection is open, since SQLite removes the log when the last connection
    // closes normally.
    for (const char* file : { "registry.db", "registry.db-wal" }) {
        ASSERT_EQ(stat((dir / "config/Capsilo3SE" / file).c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    ASSERT_EQ(stat((dir / "config/Capsilo3SE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(runCommand(
                  "sqlite3 '" + (dir / "config/Capsilo3SE/registry.db").string() + "' 'PRAGMA journal_mode'"),
        "wal\n");

    Store::instance().close();
    setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
}

TEST_F(RegistryTest, ADamagedOrForeignFileFailsEveryCallAndStaysAsItWas)
{
    // 300 values make the file long enough to have pages past the third. Closing brings the log
    // into the main file, so that overwriting the main file hits the data itself.
    const auto makeStore = [this] {
        for (uint32_t i = 0; i < 300; ++i)
            ASSERT_EQ(writeValue("Value" + std::to_string(i), i), ERROR_SUCCESS);
        Store::instance().close();
    };
    const auto overwrite = [this](size_t offset, size_t count) {
        std::string bytes = readFile(db());
        // Keeps the range inside the file with at least one byte after it, so the replacement
        // leaves the length unchanged.
        ASSERT_GT(bytes.size(), offset + count);
        bytes.replace(offset, count, count, '\xA5');
        writeFile(db(), bytes);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        LSTATUS expected;
    };
    const Case cases[] = {
        { "a text file", [this] { writeFile(db(), std::string(5000, 'x')); }, ERROR_REGISTRY_CORRUPT },
        { "an overwritten header",
            [&] {
                makeStore();
                // A SQLite file begins with a 16-byte signature, and this replaces just that.
                overwrite(0, 16);
            },
            ERROR_REGISTRY_CORRUPT },
        { "another program's database",
            [this] {
                runCommand(
                    "sqlite3 '" + db().string() + "' 'CREATE TABLE notes (x); INSERT INTO notes VALUES (1)'");
            },
            ERROR_BADDB },
        { "garbage in the value pages",
            [&] {
                makeStore();
                // With 4096-byte pages this spares the first three pages and the last byte, so the
                // damage lies beyond the header. For a 40960-byte file, 28671 bytes from offset
                // 12288 are replaced.
                overwrite(3 * 4096, readFile(db()).size() - 3 * 4096 - 1);
            },
            ERROR_REGISTRY_CORRUPT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round closed the store, so nothing holds the file when it is removed.
        std::filesystem::remove(db());
        c.make();
        const std::string before = readFile(db());

        // Whatever call meets the damage first, the failure is the same and
        // nothing is written over it.
        LSTATUS read = ERROR_SUCCESS;
        // Turns readValue's result back into a code: a stored 17 becomes 0 and the loop goes on,
        // while -5 becomes 5 and ends it. Going through the names lets the read meet damage that
        // the first values may not touch.
        for (uint32_t i = 0; i < 300 && !read; ++i)
            read = static_cast<LSTATUS>(-std::min<int64_t>(readValue("Value" + std::to_string(i)), 0));
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(writeValue("Style", 2), c.expected);
        {
            Batch batch;
            EXPECT_EQ(writeValue("Style", 3), c.expected);
            EXPECT_EQ(batch.commit(), c.expected);
        }
        // Closed before comparing, so that anything a close would write counts as a change too.
        Store::instance().close();
        EXPECT_EQ(readFile(db()), before);
    }
}

TEST_F(RegistryTest, AFolderThatCannotBeMadeIsAFailure)
{
    // A regular file stands where a folder is needed, so no folder can be made below it, not even
    // by root.
    writeFile(dir / "file", "in the way");
    Store::instance().setPath(dir / "file/Capsilo3SE/registry.db");
    EXPECT_EQ(writeValue("Style", 2), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(readValue("Style"), -ERROR_PATH_NOT_FOUND);
    {
        // A scope over a store that cannot be opened does not throw, and the read inside still
        // reports the original cause.
        ReadScope reading;
        EXPECT_EQ(readValue("Style"), -ERROR_PATH_NOT_FOUND);
    }
    EXPECT_EQ(readFile(dir / "file"), "in the way");
}

namespace {

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    // A writer was killed after its last write, and an older version's
    // read-only start left its log and index unwritable (0400).
    bool killedWriter;
};

} // namespace

TEST_F(RegistryTest, AStoreThatMayNotBeWrittenIsReadWithoutMakingAFileAndWrittenOnceItMayBe)
{
    const ReadOnlyCase cases[] = {
        { "a read-only file", 0444, 0700, false },
        { "a file in a read-only folder", 0600, 0500, false },
        { "a read-only file in a read-only folder", 0400, 0500, false },
        { "a read-only file with the log of a killed writer", 0400, 0700, true },
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        capsilo::test::TempDir scratch;
        // A folder below scratch, so that its mode can be restricted while scratch itself stays as
        // it was.
        const std::filesystem::path folder = scratch / "store";
        const std::filesystem::path file = folder / "registry.db";
        Store::instance().setPath(file);
        ASSERT_EQ(writeValue("Style", 2), ERROR_SUCCESS);
        int64_t stored = 2;
        // The child replaces 2 with 5 and exits without closing. Expecting 5 shows that the log is
        // read too, where the main file alone could still give 2.
        if (c.killedWriter) {
            ASSERT_EQ(waitFor(spawn([] { return writeValue("Style", 5) == ERROR_SUCCESS ? 0 : 1; })), 0);
            stored = 5;
            for (const char* journal : { "-wal", "-shm" })
                ASSERT_EQ(chmod((file.string() + journal).c_str(), 0400), 0) << journal;
        }
        Store::instance().close();
        // Modes change only after the close, which may itself need to write. The bytes and names
        // are taken after that, so they describe just what the child will find.
        chmod(file.c_str(), c.fileMode);
        chmod(folder.c_str(), c.folderMode);
        const std::string before = readFile(file);
        const std::vector<std::string> names = capsilo::test::namesIn(folder);

        // Each return number names the step that failed, and 0 means that all passed.
        const int failed = asUnprivilegedUser(scratch.path(), [&] {
            if (readValue("Style") != stored)
                return 1;
            if (capsilo::test::namesIn(folder) != names)
                return 2;
            if (writeValue("Style", 3) != ERROR_ACCESS_DENIED)
                return 3;
            if (RegDeleteKey(HKEY_CURRENT_USER, kKey) != ERROR_ACCESS_DENIED)
                return 4;
            {
                Batch batch;
                if (writeValue("Style", 4) != ERROR_ACCESS_DENIED || batch.commit() != ERROR_ACCESS_DENIED)
                    return 5;
            }
            if (readValue("Style") != stored || readFile(file) != before
                || capsilo::test::namesIn(folder) != names)
                return 6;
            // The child owns both, so it may restore the modes. The Store is neither closed nor
            // given its path again before the next write, so that write has to succeed on a store
            // that was refused a moment ago.
            chmod(file.c_str(), 0600);
            chmod(folder.c_str(), 0700);
            if (writeValue("Style", 3) != ERROR_SUCCESS)
                return 7;
            // Closing first makes the last read come from a new connection, not from state kept in
            // the old one.
            Store::instance().close();
            return readValue("Style") == 3 ? 0 : 8;
        });
        EXPECT_EQ(failed, 0);
    }
}

TEST_F(RegistryTest, OpeningMakesTheStoreItsLogAndItsFolderPrivate)
{
    const std::filesystem::path folder = dir / "store";
    const std::filesystem::path file = folder / "registry.db";
    Store::instance().setPath(file);
    ASSERT_EQ(writeValue("Style", 2), ERROR_SUCCESS);
    // A writer that ends without closing leaves its log and index.
    ASSERT_EQ(waitFor(spawn([] { return writeValue("Style", 3) == ERROR_SUCCESS ? 0 : 1; })), 0);
    const std::vector<std::filesystem::path> files = { file, file.string() + "-wal", file.string() + "-shm" };
    for (const auto& f : files)
        ASSERT_EQ(chmod(f.c_str(), 0644), 0) << f;
    chmod(folder.c_str(), 0755);

    // spawn closed the parent's connection, so this read opens the store again, and it is this
    // opening that must tighten the modes. The value 3 also shows that the child's log was taken
    // up.
    EXPECT_EQ(readValue("Style"), 3);
    struct stat st { };
    for (const auto& f : files) {
        ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

namespace {

struct ProbeCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    StoreProblem problem;
    LSTATUS code;
};

// What a path holds: its bytes, or the names in it, and its mode.
std::string snapshot(const std::filesystem::path& path)
{
    // The mode includes the file type: a regular file with mode 0600 holding "ab" gives "33152
    // ab". For a folder only the names are compared, not what the entries hold.
    struct stat st { };
    if (stat(path.c_str(), &st) != 0)
        return "missing";
    std::string held = std::to_string(st.st_mode);
    if (S_ISDIR(st.st_mode)) {
        for (const std::string& name : capsilo::test::namesIn(path))
            held += " " + name;
        return held;
    }
    return held + " " + readFile(path);
}

} // namespace

TEST_F(RegistryTest, TheProbeTellsWhyAStoreCannotBeUsedAndLeavesItAsItWas)
{
    const ProbeCase cases[] = {
        { "a new store can be used", [](const auto&) {}, StoreProblem::None, ERROR_SUCCESS },
        { "random bytes are damaged",
            [](const auto& file) {
                std::string bytes(3000, '\0');
                // The fixed start gives the same bytes on every run. Unsigned arithmetic wraps,
                // and the top byte is used because the low bits of such a sequence repeat after a
                // few steps.
                uint32_t x = 12345;
                for (char& b : bytes)
                    b = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
                writeFile(file, bytes);
            },
            StoreProblem::Damaged, ERROR_REGISTRY_CORRUPT },
        { "another program's database",
            [](const auto& file) {
                std::filesystem::create_directories(file.parent_path());
                runCommand(
                    "sqlite3 '" + file.string() + "' 'CREATE TABLE notes (x); INSERT INTO notes VALUES (1)'");
            },
            StoreProblem::Foreign, ERROR_BADDB },
        { "a folder in its place", [](const auto& file) { writeFile(file / "note", "x"); },
            StoreProblem::NotAFile, ERROR_CANTOPEN },
        { "a store that may not be written",
            [](const auto& file) {
                // The loop sets the path only after make has run, so this case has to set it to
                // create its store.
                Store::instance().setPath(file);
                ASSERT_EQ(writeValue("Style", 2), ERROR_SUCCESS);
                Store::instance().close();
                chmod(file.c_str(), 0400);
            },
            StoreProblem::NotWritable, ERROR_ACCESS_DENIED },
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        capsilo::test::TempDir scratch;
        const std::filesystem::path folder = scratch / "store";
        const std::filesystem::path file = folder / "registry.db";
        std::filesystem::create_directories(folder);
        c.make(file);
        Store::instance().setPath(file);
        const std::string before = snapshot(file);
        const std::string beside = snapshot(folder);
        const int failed = asUnprivilegedUser(scratch.path(), [&] {
            const StoreStatus status = probeStore();
            if (status.file != file)
                return 1;
            // Tells the parent which problem was found instead: one with the value 3 exits with
            // 13, clear of codes 1 and 2.
            if (status.problem != c.problem)
                return 10 + static_cast<int>(status.problem);
            return status.code == c.code ? 0 : 2;
        });
        EXPECT_EQ(failed, 0);
        // A new store is left out of the comparison, so the test says nothing on whether probing
        // one creates its file.
        if (c.problem != StoreProblem::None) {
            EXPECT_EQ(snapshot(file), before);
            EXPECT_EQ(snapshot(folder), beside);
        }
    }
}

TEST_F(RegistryTest, AnotherProcessesLockMakesWritesFailAndLetsReadsThrough)
{
    ASSERT_EQ(writeValue("Before", 1), ERROR_SUCCESS);
    Pipe toChild, toParent;
    const pid_t child = spawn([&] {
        Batch batch;
        if (writeValue("Pending", 7) != ERROR_SUCCESS)
            return 1;
        // Sent only once the write inside the batch has succeeded, so the lock is held when the
        // parent goes on. The child then waits for 'g' before it commits.
        toParent.send('w');
        toChild.receive();
        const LSTATUS rc = batch.commit();
        toParent.send('c');
        return rc == ERROR_SUCCESS ? 0 : 2;
    });
    ASSERT_EQ(toParent.receive(), 'w');
    // Keeps the expected failures quick. The child has already been forked and keeps its own
    // setting; TearDown puts the longer wait back.
    Store::instance().setBusyTimeout(std::chrono::milliseconds(50));
    EXPECT_EQ(writeValue("Mine", 2), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(readValue("Before"), 1);
    // The child's write is not committed yet, so here the value does not exist.
    EXPECT_EQ(readValue("Pending"), -ERROR_FILE_NOT_FOUND);
    {
        Batch batch;
        // The batch asks for the write lock as it is constructed, so its status shows the failure
        // before any write is tried, and commit repeats it.
        EXPECT_EQ(batch.status(), ERROR_LOCK_VIOLATION);
        EXPECT_EQ(batch.commit(), ERROR_LOCK_VIOLATION);
    }
    toChild.send('g');
    ASSERT_EQ(toParent.receive(), 'c');
    EXPECT_EQ(waitFor(child), 0);
    EXPECT_EQ(readValue("Pending"), 7);
    EXPECT_EQ(writeValue("Mine", 2), ERROR_SUCCESS);
}

TEST_F(RegistryTest, EveryWriteThatReturnedSurvivesAKill)
{
    Pipe reports;
    const pid_t child = spawn([&] {
        // Runs until the parent kills it. Every third number is written as a pair in a batch, the
        // others as single writes.
        for (uint32_t i = 0;; ++i) {
            LSTATUS rc;
            if (i % 3 == 0) {
                Batch batch;
                rc = writeValue("A" + std::to_string(i), i);
                if (!rc)
                    rc = writeValue("B" + std::to_string(i), i);
                if (!rc)
                    rc = batch.commit();
            } else {
                rc = writeValue("A" + std::to_string(i), i);
            }
            if (rc)
                return 1;
            // Reported only after the write or commit has returned, so each number the parent
            // receives stands for a write that must survive.
            if (::write(reports.fd[1], &i, sizeof i) != sizeof i)
                return 2;
        }
    });
    ::close(reports.fd[1]);
    // The parent's copy of the write end is closed so that the loop below sees the end of the
    // stream once the child is dead. The -1 keeps the destructor from closing a descriptor that
    // has since been given out again.
    reports.fd[1] = -1;
    std::vector<uint32_t> done;
    uint32_t i = 0;
    // Reading goes on after the kill to collect reports still in the pipe, so more than 400
    // numbers may arrive and all of them are checked.
    while (::read(reports.fd[0], &i, sizeof i) == sizeof i) {
        done.push_back(i);
        if (done.size() == 400)
            kill(child, SIGKILL);
    }
    waitFor(child);
    ASSERT_GE(done.size(), 400u);

    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
    for (uint32_t n : done) {
        ASSERT_EQ(readValue("A" + std::to_string(n)), n);
        // For 3 both A3 and B3 must be there, for 4 only A4 was written.
        if (n % 3 == 0) {
            ASSERT_EQ(readValue("B" + std::to_string(n)), n);
        }
    }
}

TEST_F(RegistryTest, TwoProcessesShareTheStore)
{
    // The counter must exist before either process starts, as work counts a failed read as a
    // failure.
    ASSERT_EQ(writeValue("Counter", 0), ERROR_SUCCESS);
    // Each process writes values of its own and counts up under batches, which
    // keep each read-modify-write whole.
    const auto work = [](const std::string& prefix) {
        int failures = 0;
        for (uint32_t i = 0; i < 100; ++i) {
            failures += writeValue(prefix + std::to_string(i), i) != ERROR_SUCCESS;
            // Made before the read, so the lock covers reading and writing. Otherwise both
            // processes could read 41 and both write 42, losing one step.
            Batch batch;
            const int64_t count = readValue("Counter");
            failures += count < 0 || writeValue("Counter", static_cast<uint32_t>(count + 1)) != ERROR_SUCCESS;
            failures += batch.commit() != ERROR_SUCCESS;
        }
        return failures;
    };
    // An exit status keeps only eight bits, and work can count up to 300 failures; 256 would pass
    // as 0 without the limit.
    const pid_t child = spawn([&] { return std::min(work("Child"), 255); });
    EXPECT_EQ(work("Parent"), 0);
    EXPECT_EQ(waitFor(child), 0);
    EXPECT_EQ(readValue("Counter"), 200);
    for (uint32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(readValue("Child" + std::to_string(i)), i);
        EXPECT_EQ(readValue("Parent" + std::to_string(i)), i);
    }
}

TEST_F(RegistryTest, ABatchIsDurableOnlyWhenCommitted)
{
    {
        Batch batch;
        ASSERT_EQ(writeValue("Kept", 1), ERROR_SUCCESS);
        EXPECT_EQ(batch.commit(), ERROR_SUCCESS);
    }
    try {
        Batch batch;
        ASSERT_EQ(writeValue("Lost", 1), ERROR_SUCCESS);
        Key key;
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Lost\\Key", KEY_ALL_ACCESS, key), ERROR_SUCCESS);
        // Unwinding destroys the batch without a commit, which must undo both the value and the
        // new key.
        throw std::runtime_error("unwinding");
    } catch (const std::runtime_error&) {
    }
    Store::instance().close();
    EXPECT_EQ(readValue("Kept"), 1);
    EXPECT_EQ(readValue("Lost"), -ERROR_FILE_NOT_FOUND);
    Key key;
    // The parent of the new key was also made by the lost batch, so it must be gone as well.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Lost", KEY_READ, key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AnInnerBatchJoinsTheOuterOne)
{
    struct Case {
        const char* name;
        bool innerCommits;
        bool outerCommits;
        bool outerKept;
        bool innerKept;
    };
    const Case cases[] = {
        { "both commit", true, true, true, true },
        { "the outer rolls back the committed inner", true, false, false, false },
        { "the inner rolls back only its own", false, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with neither value present, so a result cannot come from the case
        // before.
        SHDeleteKey(HKEY_CURRENT_USER, "Software");
        {
            Batch outer;
            writeValue("Outer", 1);
            {
                Batch inner;
                writeValue("Inner", 2);
                // Overwrites the outer batch's own value, so that undoing the inner batch has a
                // visible effect: Outer goes back from 3 to 1 and is not removed.
                writeValue("Outer", 3);
                if (c.innerCommits) {
                    EXPECT_EQ(inner.commit(), ERROR_SUCCESS);
                }
            }
            if (c.outerCommits) {
                EXPECT_EQ(outer.commit(), ERROR_SUCCESS);
            }
        }
        // When only the inner batch is dropped, Outer is 1 and Inner is missing. When the outer
        // one is dropped, both are missing, even though the inner commit succeeded.
        EXPECT_EQ(readValue("Outer"), c.outerKept ? (c.innerKept ? 3 : 1) : -ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(readValue("Inner"), c.innerKept ? 2 : -ERROR_FILE_NOT_FOUND);
    }
    Batch outer;
    Batch inner;
    // An outer batch cannot commit while an inner one is open. The refusal does not end it, as its
    // second commit succeeds once the inner batch is done.
    EXPECT_EQ(outer.commit(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(inner.commit(), ERROR_SUCCESS);
    EXPECT_EQ(outer.commit(), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AStoreKeptInMemoryStartsWithWhatTheFileHeldAndNeverWritesIt)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        int64_t heldBefore; // Style as the memory store starts; negative: missing
    };
    const Case cases[] = {
        { "a usable store", [] { ASSERT_EQ(writeValue("Style", 7), ERROR_SUCCESS); }, 7 },
        { "random bytes", [this] { writeFile(db(), std::string(5000, '\x5A')); }, -ERROR_FILE_NOT_FOUND },
        { "another program's database",
            [this] { runCommand("sqlite3 '" + db().string() + "' 'CREATE TABLE notes (x)'"); },
            -ERROR_FILE_NOT_FOUND },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the store back to the file, since the previous case left it in memory.
        Store::instance().setPath(db());
        std::filesystem::remove(db());
        c.make();
        // Releases the file, so that the bytes taken next are settled before the store moves into
        // memory.
        Store::instance().close();
        const std::string before = readFile(db());
        ASSERT_EQ(keepStoreInMemory(), ERROR_SUCCESS);
        EXPECT_EQ(readValue("Style"), c.heldBefore);
        EXPECT_EQ(writeValue("Style", 9), ERROR_SUCCESS);
        Store::instance().close();
        EXPECT_EQ(readValue("Style"), 9) << "closing keeps the memory";
        EXPECT_EQ(readFile(db()), before);
    }
}

TEST_F(RegistryTest, AReadScopeSeesOneSnapshotAndNeitherWaitsForNorHoldsUpAnotherProcessesWrites)
{
    ASSERT_EQ(writeValue("Before", 1), ERROR_SUCCESS);
    // Another process writes with a short wait for the lock.
    const auto otherWrites = [&](int number) {
        return runCommand("sqlite3 -cmd '.timeout 100' '" + db().string()
            + "' \"UPDATE reg_values SET data = X'0" + std::to_string(number)
            + "000000' WHERE name = 'Before'; SELECT changes();\" 2>&1");
    };
    {
        ReadScope reading;
        ASSERT_EQ(readValue("Before"), 1);
        EXPECT_EQ(otherWrites(2), "1\n") << "a reader holds up no writer";
        EXPECT_EQ(readValue("Before"), 1) << "the scope reads its snapshot";
        {
            ReadScope inner;
            EXPECT_EQ(readValue("Before"), 1);
        }
        EXPECT_EQ(readValue("Before"), 1) << "an inner scope ends nothing";
        // A write of our own ends the snapshot; the reads after it see it all.
        EXPECT_EQ(writeValue("Mine", 3), ERROR_SUCCESS);
        EXPECT_EQ(readValue("Mine"), 3);
        // The other process wrote 2 while the snapshot still showed 1; it becomes visible once our
        // own write has ended that snapshot.
        EXPECT_EQ(readValue("Before"), 2);
        // Succeeds only if neither our write nor the reads after it still hold the write lock,
        // though the scope is open.
        EXPECT_EQ(otherWrites(4), "1\n");
        {
            Batch batch;
            EXPECT_EQ(writeValue("Batched", 5), ERROR_SUCCESS);
            EXPECT_EQ(batch.commit(), ERROR_SUCCESS);
        }
        EXPECT_EQ(readValue("Before"), 4);
        EXPECT_EQ(readValue("Batched"), 5);
    }
    // Asked through a separate process, so both writes made inside the scope must have been
    // committed and not merely be visible to this connection.
    EXPECT_EQ(sql("SELECT count(*) FROM reg_values WHERE name IN ('Mine', 'Batched')"), "2\n");
    EXPECT_EQ(otherWrites(6), "1\n");
    EXPECT_EQ(readValue("Before"), 6) << "no snapshot outlives its scope";
}
