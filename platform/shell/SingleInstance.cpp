#include "platform/shell/SingleInstance.h"

#include "platform/shell/RuntimeFolder.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::shell {

namespace {

std::string executablePath()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("capsilo3se") : exe.string();
}

// FNV-1a: stable between processes, unlike std::hash.
uint64_t stableHash(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

enum class Decision { First, Another, Refused };

struct Claim {
    std::optional<Decision> decision;
    // The socket that was decided on: claimed, or answering for another process.
    std::string path;
    // The claimed socket; the server owns it once it serves.
    int listener = -1;
    bool claimed = false;
    QLocalServer* server = nullptr;
};

Claim& claim()
{
    static Claim c;
    return c;
}

std::string socketName()
{
    char name[64];
    std::snprintf(name, sizeof name, "/capsilo3se-%016llx",
        static_cast<unsigned long long>(stableHash(executablePath())));
    return name;
}

bool addressOf(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool answers(const sockaddr_un& address)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// Claims the socket at path, or finds another process answering there;
// nothing when no socket can be made there.
std::optional<Decision> decideAt(const std::string& path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return std::nullopt;
    // One process at a time tests and claims.
    const int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    std::optional<Decision> decision;
    if (answers(address)) {
        decision = Decision::Another;
    } else {
        ::unlink(path.c_str()); // left behind by a process that ended
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const mode_t mask = ::umask(0077);
        const bool bound
            = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::umask(mask);
        if (bound && ::listen(s, 64) == 0) {
            ::chmod(path.c_str(), 0700);
            claim().listener = s;
            claim().claimed = true;
            decision = Decision::First;
        } else {
            if (s >= 0)
                ::close(s);
            if (answers(address))
                decision = Decision::Another;
        }
    }
    if (lock >= 0)
        ::close(lock);
    return decision;
}

// $XDG_RUNTIME_DIR may be too long for a socket address (or unusable): then
// the private temporary folder. Two instances that found no socket could
// share one store unseen, so a process without one refuses to run.
Decision decide()
{
    for (const auto& folder : { runtimeFolder, privateTemporaryFolder }) {
        const std::string dir = folder();
        if (dir.empty())
            continue;
        claim().path = dir + socketName();
        if (const auto decision = decideAt(claim().path))
            return *decision;
    }
    claim().path.clear();
    std::fprintf(stderr,
        "capsilo3se: not started: no socket of the single-instance check can be made in "
        "$XDG_RUNTIME_DIR (path too long or not usable) nor in the temporary folder\n");
    return Decision::Refused;
}

} // namespace

std::string SingleInstance::socketPath()
{
    return claim().path;
}

bool SingleInstance::anotherInstanceRuns()
{
    Claim& c = claim();
    if (!c.decision)
        c.decision = decide();
    return *c.decision != Decision::First;
}

bool SingleInstance::refused()
{
    return claim().decision == Decision::Refused;
}

void SingleInstance::serve()
{
    Claim& c = claim();
    if (c.listener < 0 || c.server)
        return;
    c.server = new QLocalServer();
    if (!c.server->listen(c.listener)) {
        delete c.server;
        c.server = nullptr;
        return;
    }
    c.listener = -1;
    // A later process only tests; its connection is closed at once.
    QObject::connect(c.server, &QLocalServer::newConnection, c.server, [server = c.server] {
        while (QLocalSocket* s = server->nextPendingConnection())
            s->deleteLater();
    });
}

void SingleInstance::release()
{
    Claim& c = claim();
    if (c.server) {
        c.server->close();
        delete c.server;
        c.server = nullptr;
    }
    if (c.listener >= 0) {
        ::close(c.listener);
        c.listener = -1;
    }
    if (c.claimed) {
        ::unlink(c.path.c_str());
        c.claimed = false;
    }
    c.decision.reset();
    c.path.clear();
}

} // namespace platform::shell
