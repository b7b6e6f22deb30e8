#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// IPv4 addresses are held in network byte order, as the socket calls take
// them: the first number written is the first byte in memory.

// The address a dotted text names, read as inet_addr reads it (so "127.1"
// counts too); nullopt for any other text and for 255.255.255.255, which that
// reading cannot tell from a failure.
std::optional<uint32_t> dottedAddress(std::string_view text);

// The first IPv4 address of the host by the system's resolver; nullopt when
// it knows none.
std::optional<uint32_t> lookUpIPv4(const std::string& host);

// The name registered for the address (never the address itself as text);
// "" when none is known.
std::string nameOfIPv4(uint32_t address);

} // namespace platform::net
