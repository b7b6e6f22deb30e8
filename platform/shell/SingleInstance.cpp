#include "platform/shell/SingleInstance.h"

#include "platform/shell/RuntimeFolder.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cstdint>
#include <cstring>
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

struct Claim {
    std::optional<bool> another;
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

bool decide()
{
    const std::string path = SingleInstance::socketPath();
    sockaddr_un address;
    if (!addressOf(path, address))
        return false; // no socket can be made there, so none can answer either
    // One process at a time tests and claims.
    const int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    bool another = answers(address);
    if (!another) {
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
        } else {
            if (s >= 0)
                ::close(s);
            another = answers(address);
        }
    }
    if (lock >= 0)
        ::close(lock);
    return another;
}

} // namespace

std::string SingleInstance::socketPath()
{
    char name[64];
    std::snprintf(name, sizeof name, "/capsilo3se-%016llx",
        static_cast<unsigned long long>(stableHash(executablePath())));
    return runtimeFolder() + name;
}

bool SingleInstance::anotherInstanceRuns()
{
    Claim& c = claim();
    if (!c.another)
        c.another = decide();
    return *c.another;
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
        ::unlink(socketPath().c_str());
        c.claimed = false;
    }
    c.another.reset();
}

} // namespace platform::shell
