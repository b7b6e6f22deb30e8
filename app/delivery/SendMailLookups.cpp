#include "app/delivery/clsSendMail.h"

#include "app/delivery/DeliveryState.h"
#include "app/delivery/MailEncoding.h"
#include "app/delivery/ModMXQuery.h"
#include "platform/core/VbError.h"
#include "platform/net/HostLookup.h"

std::string clsSendMail::GetIPAddress(std::string& sHostName)
{
    sHostName = MailEncoding::TrimSpaces(sHostName);
    const std::optional<uint32_t> a = platform::net::lookUpIPv4(sHostName);
    if (!a)
        return {};
    const auto* b = reinterpret_cast<const uint8_t*>(&*a);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "."
        + std::to_string(b[3]);
}

bool clsSendMail::Ping(std::string& Address, std::string&, std::string&, bool&)
{
    return !GetIPAddress(Address).empty();
}

std::string clsSendMail::MXQuery(std::string& IPDomain)
{
    const std::string domain = MailEncoding::TrimSpaces(IPDomain);
    RaiseStatus(domain.empty() ? "Performing MX Query" : "Performing MX Query, Domain: " + domain);
    try {
        return ModMXQuery::MXQuery(delivery_.MXLookup, domain);
    } catch (const platform::core::VbError& e) {
        RaiseStatus(e.description());
        return {};
    }
}
