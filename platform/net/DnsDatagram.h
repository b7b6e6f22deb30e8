#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace platform::net {

// A query identifier from the system's random source (getrandom), so that a
// reply cannot be forged by guessing it; never from the program's Rnd, which
// is seeded from the clock. nullopt when the source cannot be read.
std::optional<uint16_t> randomQueryId();

enum class DatagramOutcome {
    Answered,
    NoSocket,
    SendFailed,
    // A failed receive, or no datagram that counts before the wait ended.
    NoAnswer,
};

struct DatagramReply {
    DatagramOutcome Outcome = DatagramOutcome::NoAnswer;
    // What arrived, at most the capacity asked for; empty unless Answered.
    std::vector<uint8_t> Bytes;
};

// Sends the message once as one UDP datagram to the IPv4 address (network
// byte order) and port, then blocks for up to `wait` on a monotonic clock for
// the reply. Only a datagram from that address and port that `counts` takes
// is the reply; any other is dropped and the wait goes on.
DatagramReply exchangeDatagram(uint32_t address, uint16_t port, std::span<const uint8_t> message,
    std::size_t capacity, std::chrono::milliseconds wait,
    const std::function<bool(std::span<const uint8_t>)>& counts);

} // namespace platform::net
