/*
 * Wraps the system resolver's C calls for IPv4, turning their failure codes into nullopt or an
 * empty string, so callers handle neither result lists nor sentinel values.
 */
#include "platform/net/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

namespace platform::net {

std::optional<uint32_t> dottedAddress(std::string_view text)
{
    // inet_addr needs a terminated string and stops at the first NUL, so "127.1" followed by a NUL
    // and more text would pass as 127.1 without this test.
    const std::string terminated(text);
    if (terminated.find('\0') != std::string::npos)
        return std::nullopt;
    const in_addr_t address = ::inet_addr(terminated.c_str());
    if (address == INADDR_NONE)
        return std::nullopt;
    return address;
}

std::optional<uint32_t> lookUpIPv4(const std::string& host)
{
    if (host.empty() || host.find('\0') != std::string::npos)
        return std::nullopt;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Fixing one socket type keeps getaddrinfo from listing each address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr)
            return reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    }
    return std::nullopt;
}

std::string nameOfIPv4(uint32_t address)
{
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = address;
    char name[NI_MAXHOST] = {};
    // NI_NAMEREQD makes a nameless address fail instead of returning its digits.
    if (::getnameinfo(
            reinterpret_cast<const sockaddr*>(&peer), sizeof peer, name, sizeof name, nullptr, 0, NI_NAMEREQD)
        != 0)
        return {};
    return name;
}

} // namespace platform::net
