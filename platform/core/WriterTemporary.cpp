#include "platform/core/WriterTemporary.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::core {

namespace {

constexpr std::string_view kPrefix = ".capsilo-";

struct Writer {
    uint32_t boot = 0; // the first 32 bits of the kernel's boot id
    long long pid = 0;
    unsigned long long start = 0; // clock ticks after the boot
    bool operator==(const Writer&) const = default;
};

std::string readSmallFile(const std::string& path)
{
    char bytes[1024];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    return n > 0 ? std::string(bytes, static_cast<size_t>(n)) : std::string();
}

template <class Number> bool parse(std::string_view text, Number& value, int base = 10)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The start time of a running process; nothing when none runs under that id.
std::optional<unsigned long long> startTimeOf(long long pid)
{
    const std::string stat = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may hold anything; the fields after it are
    // plain: state is the third field, the start time the twenty-second.
    size_t at = stat.rfind(')');
    if (at == std::string::npos)
        return std::nullopt;
    for (int field = 2; field < 22 && at != std::string::npos; ++field)
        at = stat.find(' ', at + 1);
    if (at == std::string::npos)
        return std::nullopt;
    const size_t end = stat.find(' ', at + 1);
    unsigned long long start = 0;
    if (!parse(std::string_view(stat).substr(at + 1, end == std::string::npos ? end : end - at - 1), start))
        return std::nullopt;
    return start;
}

std::optional<uint32_t> bootId()
{
    const std::string id = readSmallFile("/proc/sys/kernel/random/boot_id");
    uint32_t boot = 0;
    if (id.size() < 8 || !parse(std::string_view(id).substr(0, 8), boot, 16))
        return std::nullopt;
    return boot;
}

// This process; nothing when the system does not tell. Read each time, so a
// forked child is itself.
std::optional<Writer> self()
{
    const auto boot = bootId();
    const auto start = startTimeOf(::getpid());
    if (!boot || !start)
        return std::nullopt;
    return Writer { *boot, ::getpid(), *start };
}

bool isHex(std::string_view text)
{
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The writer a temporary file's name tells, when it is such a name:
// .capsilo-BOOT-PID-START-RANDOM.tmp (or .new), BOOT and RANDOM 8 hex digits.
std::optional<Writer> writerNamed(std::string_view name)
{
    if (!name.starts_with(kPrefix) || !(name.ends_with(".tmp") || name.ends_with(".new")))
        return std::nullopt;
    name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 4);
    std::string_view parts[4];
    for (std::string_view& part : parts) {
        const size_t dash = name.find('-');
        part = name.substr(0, dash);
        name = dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
    }
    Writer writer;
    if (!name.empty() || parts[0].size() != 8 || !isHex(parts[0]) || parts[3].size() != 8 || !isHex(parts[3])
        || !parse(parts[0], writer.boot, 16) || !parse(parts[1], writer.pid) || writer.pid <= 0
        || !parse(parts[2], writer.start))
        return std::nullopt;
    return writer;
}

bool gone(const Writer& writer, const Writer& me)
{
    return writer.boot != me.boot || startTimeOf(writer.pid) != writer.start;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes folder/name if it is a stale temporary file of ours.
void removeIfStale(const std::string& folder, const std::string& name, const Writer& me)
{
    const auto writer = writerNamed(name);
    if (!writer || *writer == me)
        return;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {
    }, named {};
    // A shared lock fails while the writer holds its exclusive one.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
        && ::flock(fd, LOCK_SH | LOCK_NB) == 0 && gone(*writer, me) && ::lstat(path.c_str(), &named) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink(path.c_str());
    ::close(fd);
}

} // namespace

std::string temporaryPathBeside(const std::string& path, std::string_view suffix)
{
    static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^ std::random_device {}());
    const Writer me = self().value_or(Writer { 0, ::getpid(), 0 });
    char name[96];
    std::snprintf(name, sizeof name, "/.capsilo-%08x-%lld-%llu-%08x", me.boot, me.pid, me.start,
        static_cast<unsigned>(random()));
    return folderOf(path) + name + std::string(suffix);
}

void removeStaleTemporariesBeside(const std::string& path)
{
    const auto me = self();
    if (!me)
        return; // without knowing ourselves we cannot tell who is gone
    const std::string folder = folderOf(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get()))
        if (std::string_view(entry->d_name).starts_with(kPrefix))
            removeIfStale(folder, entry->d_name, *me);
}

} // namespace platform::core
