#pragma once

#include <string>
#include <vector>

namespace platform::net {

// What the system's resolver configuration names: its DNS servers and its
// default domain.
struct ResolverConfig {
    // The values of the "nameserver" lines, in the file's order.
    std::vector<std::string> Nameservers;
    // The "domain" line's value (the last one when there are several), else
    // the first entry of the "search" line; "" when there is neither.
    std::string Domain;
};

// The resolver configuration in resolv.conf's format; an unreadable or
// missing file gives an empty one, as the resolver itself takes it.
inline constexpr const char* SystemResolverConfigPath = "/etc/resolv.conf";
ResolverConfig readResolverConfig(const std::string& path = SystemResolverConfigPath);

// The same, from the file's text.
ResolverConfig parseResolverConfig(const std::string& text);

} // namespace platform::net
