#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::net {

// What came back for one ICMP echo request. Addresses are IPv4 in network
// byte order: the first number written is the first byte in memory.
struct EchoReply {
    bool answered = false;
    // 0 for an echo reply.
    int32_t status = -1;
    uint32_t source = 0;
    uint32_t roundTripMs = 0;
    // The echoed data.
    std::string data;
};

// Sends one echo request carrying data to the address and waits up to
// timeoutMs for its reply. It uses an unprivileged ICMP datagram socket where
// the system allows one, else a raw socket; without either nothing is sent
// and nothing answers.
EchoReply echoIPv4(uint32_t target, std::string_view data, int timeoutMs);

} // namespace platform::net
