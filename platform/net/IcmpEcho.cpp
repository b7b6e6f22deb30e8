/*
 * Sends one ICMP echo request and blocks until its reply arrives or the deadline passes. The
 * request is built by hand, header first and checksum last, then sent on a datagram or a raw
 * socket. The receive loop discards whatever does not match this request, and the kind of socket
 * decides how strictly it matches and where the ICMP header begins. Every early return hands back
 * the untouched reply, with answered still false.
 */
#include "platform/net/IcmpEcho.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

namespace {

constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kEchoRequest = 8;
constexpr size_t kIcmpHeader = 8;

class IcmpSocket {
public:
    explicit IcmpSocket(int fd)
        : fd_(fd)
    {
    }
    ~IcmpSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

private:
    int fd_;
};

// Adds the bytes as big-endian 16-bit words and inverts the sum. An odd last byte counts as the
// high half of a word: 08 00 01 gives 0x0800 + 0x0100 = 0x0900, so the result is 0xF6FF.
uint16_t internetChecksum(const std::string& bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += uint32_t(uint8_t(bytes[i])) << 8 | uint8_t(bytes[i + 1]);
    if (bytes.size() % 2)
        sum += uint32_t(uint8_t(bytes.back())) << 8;
    // Folding can itself carry, hence the loop: 0x1FFFF becomes 0x10000, then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

std::string echoRequest(uint16_t id, uint16_t sequence, std::string_view data)
{
    std::string packet(kIcmpHeader, '\0');
    packet[0] = char(kEchoRequest);
    packet[4] = char(id >> 8);
    packet[5] = char(id);
    packet[6] = char(sequence >> 8);
    packet[7] = char(sequence);
    packet.append(data);
    // The sum must be taken while bytes 2 and 3 are still zero, and after the data is appended,
    // because it covers both.
    const uint16_t sum = internetChecksum(packet);
    packet[2] = char(sum >> 8);
    packet[3] = char(sum);
    return packet;
}

uint16_t field16(const std::string& packet, size_t at)
{
    return uint16_t(uint8_t(packet[at]) << 8 | uint8_t(packet[at + 1]));
}

// Starts at 1 and wraps from 65535 to 0; it tells a late reply to an earlier request from the
// current one.
uint16_t nextSequence()
{
    static uint16_t sequence = 0;
    return ++sequence;
}

} // namespace

EchoReply echoIPv4(uint32_t target, std::string_view data, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    EchoReply reply;
    bool raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
    }
    if (fd < 0)
        return reply;
    const IcmpSocket owner(fd);
    // A datagram socket gets its identifier from the kernel, which hands it
    // only its own replies; a raw socket sees every ICMP packet and tells its
    // own by identifier and sequence.
    const uint16_t id = uint16_t(::getpid());
    const uint16_t seq = nextSequence();
    const std::string request = echoRequest(id, seq, data);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = target;
    const auto start = Clock::now();
    if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to)
        != ssize_t(request.size()))
        return reply;
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    std::string packet(65536, '\0');
    for (;;) {
        // The deadline is fixed, so unrelated packets cannot prolong the wait. Rounding up keeps a
        // remaining 0.4 ms as a 1 ms poll instead of ending early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return reply;
        pollfd p { fd, POLLIN, 0 };
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return reply;
        sockaddr_in from {};
        socklen_t fromSize = sizeof from;
        const ssize_t got
            = ::recvfrom(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) {
            // An ICMP error queued on a datagram socket is no reply.
            if (errno == EINTR || errno == EAGAIN || errno == ECONNREFUSED || errno == EHOSTUNREACH)
                continue;
            return reply;
        }
        size_t at = 0;
        if (raw) {
            if (got < 20)
                continue;
            // A raw socket delivers the IP header too. Its length is the low four bits of the
            // first byte in 4-byte units: 0x45 gives 5 * 4 = 20.
            at = size_t(uint8_t(packet[0]) & 0x0F) * 4;
        }
        // The length test comes first so that the field reads stay within the bytes received. The
        // identifier is compared on raw sockets only, since the kernel replaces it on datagram
        // ones.
        if (size_t(got) < at + kIcmpHeader || uint8_t(packet[at]) != kEchoReply
            || field16(packet, at + 6) != seq || (raw && field16(packet, at + 4) != id))
            continue;
        reply.answered = true;
        reply.status = 0;
        reply.source = from.sin_addr.s_addr;
        reply.roundTripMs
            = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        reply.data.assign(packet, at + kIcmpHeader, size_t(got) - at - kIcmpHeader);
        return reply;
    }
}

} // namespace platform::net
