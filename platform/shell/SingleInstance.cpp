/*
 * Decides whether this process is the first of its executable by claiming a Unix socket, and
 * passes a later process's request to the first. The process-wide Claim ties the calls together:
 * anotherInstanceRuns() fills it through decide() and decideAt(), and serve(), sendRequest() and
 * release() work from it. The first process goes on to serve(), which moves the listening
 * descriptor into a QLocalServer; a later one calls sendRequest(), whose bytes are gathered by
 * receive() and checked by requestOf(). Before the decision, serve() does nothing and
 * sendRequest() gives false.
 */
#include "platform/shell/SingleInstance.h"

#include "platform/shell/RuntimeFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::shell {

namespace {

// Processes whose link cannot be read share the fallback text, and with it one socket name.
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
        // The product wraps modulo 2^64, which the hash relies on; empty text gives the starting
        // value.
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

enum class Decision { First, Another, Refused };

// serve() moves the descriptor from listener to server; release() puts the fields back to their
// starting values.
struct Claim {
    std::optional<Decision> decision;
    // The socket that was decided on: claimed, or answering for another process.
    std::string path;
    // The claimed socket; the server owns it once it serves.
    int listener = -1;
    // Stays true after serve() has taken the listener, so that release() knows the socket file is
    // this process's to remove.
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
    // 12 characters of prefix and 16 hex digits make 28. With Linux's 108-byte sun_path a folder
    // of up to 79 characters fits: 79 + 28 + the closing NUL = 108.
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

// The kernel completes a connection from the listen backlog, so a first process answers even
// before serve() runs. The probe sends nothing, and receive() drops it as empty.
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
    // Closing the lock's descriptor ends the lock, so listen() must have run by then: a process
    // waiting for the lock would otherwise find the new socket silent and remove it.
    std::optional<Decision> decision;
    if (answers(address)) {
        decision = Decision::Another;
    } else {
        ::unlink(path.c_str()); // left behind by a process that ended
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A socket file is created with mode 0777 less the mask, here 0700, so it is closed to
        // others from the moment bind() makes it. The mask is shared by the whole process and is
        // put back at once.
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
            // The bind may have failed because another process took the path meanwhile. If nobody
            // answers, the result stays empty and decide() tries the next folder.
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
        // Kept when another process answers there, since sendRequest() connects to this path.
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

// The kernel records these credentials when the peer connects; they do not come from the bytes it
// sends.
bool sameUser(QLocalSocket& s)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(s.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == ::geteuid();
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts lazily, so hasError() has something to tell only after the text has
    // been produced.
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}

// A request as the sender closed it: folder NUL argument, nothing else.
std::optional<SingleInstance::Request> requestOf(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0 || bytes.indexOf('\0', nul + 1) >= 0)
        return std::nullopt;
    const QByteArray folder = bytes.left(nul), argument = bytes.mid(nul + 1);
    // An empty folder fails here too, while an empty argument passes.
    if (!folder.startsWith('/') || !isUtf8(folder) || !isUtf8(argument))
        return std::nullopt;
    return SingleInstance::Request { folder.toStdString(), argument.toStdString() };
}

// Collects what the peer sends until it closes; more than a request may
// take ends the connection unanswered.
void receive(QLocalSocket& s, const std::function<void(const SingleInstance::Request&)>& onRequest)
{
    struct Pending {
        QByteArray bytes;
        bool refused = false;
    };
    // Shared by both handlers, which run after this function has returned.
    auto pending = std::make_shared<Pending>();
    const auto take = [&s, pending] {
        if (pending->refused)
            return;
        pending->bytes += s.readAll();
        if (static_cast<size_t>(pending->bytes.size()) > SingleInstance::kMaxRequestBytes) {
            // Set before abort(), which can raise disconnected at once: that handler then delivers
            // nothing. 8192 bytes pass, 8193 do not.
            pending->refused = true;
            pending->bytes.clear();
            s.abort();
        }
    };
    QObject::connect(&s, &QLocalSocket::readyRead, &s, take);
    QObject::connect(&s, &QLocalSocket::disconnected, &s, [&s, pending, take, onRequest] {
        // Bytes that came in just before the close may still be unread.
        take();
        s.deleteLater();
        if (pending->refused || pending->bytes.isEmpty())
            return;
        if (const auto request = requestOf(pending->bytes))
            onRequest(*request);
    });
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
    // An empty decision compares unequal, so this is false before the first test.
    return claim().decision == Decision::Refused;
}

void SingleInstance::serve(std::function<void(const Request&)> onRequest)
{
    Claim& c = claim();
    if (c.listener < 0 || c.server)
        return;
    c.server = new QLocalServer();
    // On failure the descriptor stays in listener, where release() finds it.
    if (!c.server->listen(c.listener)) {
        delete c.server;
        c.server = nullptr;
        return;
    }
    c.listener = -1;
    QObject::connect(c.server, &QLocalServer::newConnection, c.server,
        [server = c.server, onRequest = std::move(onRequest)] {
            // One signal may stand for several waiting connections. Without a handler even tests
            // are dropped here, but their connect() has succeeded by then.
            while (QLocalSocket* s = server->nextPendingConnection()) {
                if (!onRequest || !sameUser(*s)) {
                    s->abort();
                    s->deleteLater();
                    continue;
                }
                receive(*s, onRequest);
            }
        });
}

bool SingleInstance::sendRequest(const Request& request)
{
    // The NUL is added as a char and so counts: "/home/a" and "x.txt" give 7 + 1 + 5 = 13 bytes.
    const std::string bytes = request.folder + '\0' + request.argument;
    sockaddr_un address;
    if (bytes.size() > kMaxRequestBytes || claim().path.empty() || !addressOf(claim().path, address))
        return false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    bool sent = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    for (size_t done = 0; sent && done < bytes.size();) {
        // send() may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL
        // turns a closed peer into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(s, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        sent = n > 0;
        if (sent)
            done += static_cast<size_t>(n);
    }
    ::close(s);
    // True means that the socket took the bytes, not that the first process accepted the request.
    return sent;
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
    // A process that found another one must leave that one's socket file in place.
    if (c.claimed) {
        ::unlink(c.path.c_str());
        c.claimed = false;
    }
    c.decision.reset();
    c.path.clear();
}

} // namespace platform::shell
