/*
 * Sends one UDP query and waits for the reply that matches it, and draws random identifiers for
 * such queries. The two functions share no state: the exchange knows nothing of identifiers, so
 * checking one is left to `counts`. Each exchange opens its own socket, which DatagramSocket
 * closes on every return path. One deadline, set after the send, bounds all the waiting.
 */
#include "platform/net/DnsDatagram.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {
namespace {

// Copying is deleted because two owners would close one descriptor twice. A negative descriptor,
// from a failed socket call, is never closed.
class DatagramSocket {
public:
    explicit DatagramSocket(int fd)
        : fd_(fd)
    {
    }
    ~DatagramSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<uint16_t> randomQueryId()
{
    uint16_t id = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&id);
    std::size_t got = 0;
    while (got < sizeof id) {
        // getrandom may deliver fewer bytes than asked for, so the loop fills the rest.
        const ssize_t n = ::getrandom(bytes + got, sizeof id - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return id;
}

DatagramReply exchangeDatagram(uint32_t address, uint16_t port, std::span<const uint8_t> message,
    std::size_t capacity, std::chrono::milliseconds wait,
    const std::function<bool(std::span<const uint8_t>)>& counts)
{
    const DatagramSocket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return { DatagramOutcome::NoSocket, {} };
    sockaddr_in server {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = address;
    server.sin_port = htons(port);
    const ssize_t sent = ::sendto(socket.fd(), message.data(), message.size(), 0,
        reinterpret_cast<const sockaddr*>(&server), sizeof server);
    if (sent <= 0)
        return { DatagramOutcome::SendFailed, {} };

    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<uint8_t> buffer(capacity);
    for (;;) {
        // Rounded up, so that 0.4 ms left polls for 1 ms instead of spinning on a zero wait.
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return { DatagramOutcome::NoAnswer, {} };
        pollfd ready { socket.fd(), POLLIN, 0 };
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0)
            return { DatagramOutcome::NoAnswer, {} };
        if (polled == 0)
            continue;
        sockaddr_in source {};
        socklen_t sourceSize = sizeof source;
        // MSG_DONTWAIT keeps the deadline: a datagram that poll announced can still be gone by
        // now, and a blocking receive would then wait without limit.
        const ssize_t got = ::recvfrom(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
            reinterpret_cast<sockaddr*>(&source), &sourceSize);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got < 0)
            return { DatagramOutcome::NoAnswer, {} };
        // Both ports are in network byte order here.
        const bool fromServer = sourceSize >= sizeof source && source.sin_family == AF_INET
            && source.sin_addr.s_addr == address && source.sin_port == server.sin_port;
        const std::span<const uint8_t> reply(buffer.data(), static_cast<std::size_t>(got));
        if (fromServer && got > 0 && counts(reply))
            return { DatagramOutcome::Answered, std::vector<uint8_t>(reply.begin(), reply.end()) };
    }
}

} // namespace platform::net
