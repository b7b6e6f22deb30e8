#pragma once

#include "platform/net/ResolverConfig.h"

#include <cstdint>
#include <string>
#include <vector>

struct MXRecord {
    std::string Host;
    uint16_t Preference = 0;
};

// The MX lookup's process-wide state: the DNS servers and domains found once,
// and what the last reply parsed gave.
struct MXQueryState {
    // Each a dotted IPv4 address or a host name; only the first is queried.
    std::vector<std::string> DnsServers;
    // 0 while discovery has not run or found no server.
    int32_t DnsServerCount = 0;
    std::string DefaultDomain;
    // The last two labels of the discovered domain; it limits the
    // parent-domain retry.
    std::string BaseDomain;
    std::string QueryDomain;
    std::string BestMXHost;
    // Sorted by ascending preference, equal ones in answer order.
    std::vector<MXRecord> MXTable;
    int32_t MXCount = 0;

    // Where discovery reads the servers and the domain, and the servers' DNS
    // port; tests name their own.
    std::string ResolverConfigPath = platform::net::SystemResolverConfigPath;
    uint16_t DnsPort = 53;
};
