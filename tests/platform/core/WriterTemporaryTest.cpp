/*
 * Checks which leftover temporary files a new write removes from its folder. Their names carry the
 * boot, process id and start time of the writer, and a file goes only when these show that its
 * writer is gone. The test needs real processes: Writer forks a child that begins a file and
 * waits, and killing it leaves the file behind. Files with altered names are then added, one write
 * starts the removal, and the folder is compared with what should stay.
 */
#include "platform/core/NewFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::core;
using namespace capsilo::test;

namespace {

// A process that has begun writing path and waits there until it is killed.
class Writer {
public:
    // Returns once the child has reported through the pipe, so its temporary file exists by then
    // if begun() is true.
    explicit Writer(const std::filesystem::path& path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            NewFile file(path.string());
            const bool begun = file.open() == 0 && file.write("partial", 7) == 0;
            [[maybe_unused]] const ssize_t n = ::write(ready[1], begun ? "1" : "0", 1);
            // The child must never leave the constructor. It would run the rest of the test a
            // second time and destroy its copies of the parent's objects, with their files.
            for (;;)
                ::pause();
        }
        char answer = '0';
        if (pid_ > 0 && ::read(ready[0], &answer, 1) != 1)
            answer = '0';
        begun_ = answer == '1';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~Writer() { kill(); }
    bool begun() const { return begun_; }
    // SIGKILL cannot be caught, so no destructor in the child removes the file. Waiting for the
    // child frees its process id, which would otherwise still exist as a zombie. The id is then
    // reset, so the call from the destructor does nothing after an earlier kill.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool begun_ = false;
};

std::vector<std::string> temporariesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names = namesIn(folder);
    std::erase_if(names, [](const std::string& n) { return !n.starts_with(".capsilo-"); });
    return names;
}

// The parts of a temporary file's name: .capsilo-BOOT-PID-START-RANDOM.tmp
std::vector<std::string> partsOf(std::string name)
{
    // ".capsilo-" has 9 characters and ".tmp" has 4, so 13 fall away in all.
    name = name.substr(9, name.size() - 13);
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t dash = name.find('-', from);
        // After the last dash the length is far too large, and substr stops at the end of the
        // name.
        parts.push_back(name.substr(from, dash - from));
        if (dash == std::string::npos)
            return parts;
        from = dash + 1;
    }
}

// Puts together what partsOf took apart; p must hold at least four parts.
std::string nameOf(const std::vector<std::string>& p, const std::string& suffix = ".tmp")
{
    return ".capsilo-" + p[0] + "-" + p[1] + "-" + p[2] + "-" + p[3] + suffix;
}

} // namespace

TEST(WriterTemporary, TheNextWriteRemovesTheTemporaryFilesOfGoneWritersOnly)
{
    // Declared first, so the folder outlives the writers and files in it.
    TempDir dir;
    Writer running(dir / "running.jpg");
    ASSERT_TRUE(running.begun());
    NewFile mine((dir / "mine.jpg").string());
    ASSERT_EQ(mine.open(), 0);
    // One file belongs to the waiting child and one to this process. Either may come first, and
    // both writers are alive.
    const auto live = temporariesIn(dir.path());
    ASSERT_EQ(live.size(), 2u);
    const auto alive = partsOf(live[0]);

    Writer killed(dir / "killed.jpg");
    ASSERT_TRUE(killed.begun());
    killed.kill();
    auto leftOver = temporariesIn(dir.path());
    std::erase_if(leftOver, [&](const std::string& n) { return n == live[0] || n == live[1]; });
    ASSERT_EQ(leftOver.size(), 1u) << "a killed writer leaves its temporary file";
    const auto dead = partsOf(leftOver[0]);
    ASSERT_EQ(dead.size(), 4u) << leftOver[0];

    // Each copy changes one part. The first two keep a living process id but a boot or start time
    // that does not fit it; the third is a second file of the dead writer.
    auto otherBoot = alive, reusedPid = alive, otherRandom = dead;
    // The choice between two values makes sure that the boot part really differs.
    otherBoot[0] = alive[0] == "00000001" ? "00000002" : "00000001";
    reusedPid[2] = alive[2] + "0";
    otherRandom[3] = "0badf00d";
    const struct {
        const char* shows;
        std::string name;
        bool stays;
    } files[] = {
        { "a live process id of an earlier boot is gone", nameOf(otherBoot), false },
        { "a live process id with another start time was reused", nameOf(reusedPid), false },
        { "the replacing writer's renamed file of a gone writer", nameOf(otherRandom, ".new"), false },
        { "a name without its writer", ".capsilo-1234abcd.tmp", true },
        { "another ending", nameOf(otherRandom, ".tmp~"), true },
        { "a part too many", ".capsilo-" + dead[0] + "-" + dead[1] + "-" + dead[2] + "-1-2345abcd.tmp",
            true },
    };
    for (const auto& f : files)
        writeFile(dir / f.name, "x");
    // Named like a gone writer's, but not a file of ours.
    const std::string folder = nameOf({ dead[0], dead[1], dead[2], "00000001" });
    const std::string link = nameOf({ dead[0], dead[1], dead[2], "00000002" });
    const std::string foreign = nameOf({ dead[0], dead[1], dead[2], "00000003" });
    std::filesystem::create_directory(dir / folder);
    std::filesystem::create_symlink(dir / "target", dir / link);
    writeFile(dir / "target", "kept");
    writeFile(dir / foreign, "x");
    // Only root can give a file to another user. Without that the file is our own, and its fate is
    // not checked.
    const bool asRoot = ::geteuid() == 0 && ::chown((dir / foreign).c_str(), 65534, 65534) == 0;

    // This write sets off the removal that the rest of the test looks at.
    ASSERT_EQ(writeNewFile((dir / "next.jpg").string(), "next", 4), 0);

    const auto after = namesIn(dir.path());
    const auto has
        = [&](const std::string& name) { return std::find(after.begin(), after.end(), name) != after.end(); };
    EXPECT_FALSE(has(leftOver[0])) << "the killed writer's file goes";
    EXPECT_TRUE(has(live[0]) && has(live[1])) << "a running writer's file and our own stay";
    for (const auto& f : files)
        EXPECT_EQ(has(f.name), f.stays) << f.shows;
    EXPECT_TRUE(has(folder)) << "a folder";
    EXPECT_TRUE(has(link) && readFile(dir / "target") == "kept") << "a link";
    if (asRoot) {
        EXPECT_TRUE(has(foreign)) << "another user's file";
    }
    EXPECT_EQ(readFile(dir / "next.jpg"), "next");
    // The file opened before the removal can still be written and committed.
    EXPECT_EQ(mine.write("mine", 4), 0);
    EXPECT_EQ(mine.commit(), 0);
    EXPECT_EQ(readFile(dir / "mine.jpg"), "mine");
}
