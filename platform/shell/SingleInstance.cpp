#include "platform/shell/SingleInstance.h"

#include "platform/shell/RuntimeFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace platform::shell {

namespace {

// How long a running instance has to answer.
constexpr int kAnswerMs = 500;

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

QLocalServer*& server()
{
    static QLocalServer* s = nullptr;
    return s;
}

bool answers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(kAnswerMs);
    probe.abort();
    return connected;
}

bool decide()
{
    const QString path = QString::fromStdString(SingleInstance::socketPath());
    QLockFile lock(path + ".lock");
    lock.tryLock(2 * kAnswerMs);
    if (answers(path))
        return true;
    QLocalServer::removeServer(path);
    auto* s = new QLocalServer();
    s->setSocketOptions(QLocalServer::UserAccessOption);
    if (!s->listen(path)) {
        delete s;
        return answers(path);
    }
    ::chmod(path.toLocal8Bit().constData(), 0700);
    // Callers that connect only test; their connection is closed at once.
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket* c = s->nextPendingConnection())
            c->deleteLater();
    });
    server() = s;
    return false;
}

std::optional<bool>& decision()
{
    static std::optional<bool> d;
    return d;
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
    if (!decision())
        decision() = decide();
    return *decision();
}

void SingleInstance::release()
{
    if (QLocalServer* s = server()) {
        s->close();
        delete s;
        server() = nullptr;
    }
    decision().reset();
}

} // namespace platform::shell
