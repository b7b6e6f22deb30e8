// The mail client's lookups: its own host name, a host's address, the echo
// test and the mail exchanger of a domain.
#include "app/delivery/clsSendMail.h"

#include "app/delivery/DeliveryState.h"
#include "app/delivery/MailEncoding.h"
#include "app/delivery/ModMXQuery.h"
#include "platform/core/Convert.h"
#include "platform/core/HostName.h"
#include "platform/core/Random.h"
#include "platform/core/VbError.h"
#include "platform/net/HostLookup.h"
#include "platform/net/IcmpEcho.h"

namespace {

constexpr int kEchoTimeoutMs = 255;
constexpr size_t kProbeLength = 32;
// The part of the reply record that receives the echoed data.
constexpr size_t kReplyDataField = 250;

// The address is held in network byte order, so its first byte in memory is the first number on
// any machine.
std::string dottedText(uint32_t address)
{
    const auto* b = reinterpret_cast<const uint8_t*>(&address);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "."
        + std::to_string(b[3]);
}

} // namespace

bool clsSendMail::SocketsStartup()
{
    // The system's sockets need no start.
    return true;
}

void clsSendMail::SocketsCleanup() { }

uint32_t clsSendMail::DottedToAddress(const std::string& text)
{
    uint32_t address = 0;
    auto* bytes = reinterpret_cast<uint8_t*>(&address);
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find('.', start);
        if ((dot == std::string::npos) != (part == 3))
            return 0;
        const std::string number
            = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (number.empty() || number.size() > 3
            || number.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        const int value = std::stoi(number);
        if (value > 255)
            return 0;
        bytes[part] = uint8_t(value);
        start = dot + 1;
    }
    return address;
}

std::string clsSendMail::GetIPHost()
{
    if (!SocketsStartup())
        return {};
    std::string name = platform::core::hostName();
    SocketsCleanup();
    // Cuts at the first NUL; without one, find gives npos and the whole name is kept.
    return name.substr(0, name.find('\0'));
}

// The caller's variable is changed: an empty name becomes this machine's own, and spaces are
// trimmed. An empty result means that no address was found.
std::string clsSendMail::GetIPAddress(std::string& sHostName)
{
    if (!SocketsStartup())
        return {};
    if (sHostName.empty())
        sHostName = GetIPHost();
    sHostName = MailEncoding::TrimSpaces(sHostName);
    const std::optional<uint32_t> address = platform::net::lookUpIPv4(sHostName);
    SocketsCleanup();
    return address ? dottedText(*address) : std::string();
}

bool clsSendMail::Ping(
    std::string& Address, std::string& RoundTripTime, std::string& DataSize, bool& DataMatch)
{
    const std::string target = IsDottedAddress(Address) ? Address : GetIPAddress(Address);
    if (target.empty() || !SocketsStartup())
        return false;
    std::string probe;
    // Rnd stays below 1, so the codes run from 1 to 255 and none is 0; the comparison below relies
    // on that when it cuts the answer at the first NUL.
    for (size_t i = 0; i < kProbeLength; ++i)
        probe += char(static_cast<int>(platform::core::roundHalfEven(platform::core::Rnd() * 254 + 1)));
    const uint32_t to = DottedToAddress(target);
    const platform::net::EchoReply reply = platform::net::echoIPv4(to, probe, kEchoTimeoutMs);
    SocketsCleanup();
    RoundTripTime = std::to_string(reply.roundTripMs);
    Address = dottedText(reply.source);
    DataSize = std::to_string(reply.data.size()) + " bytes";
    std::string field = reply.data.substr(0, kReplyDataField);
    // Filled up with NULs to 250 characters, so a 32-byte echo is cut back to 32 at the first one.
    // An empty echo has it at position 0 and leaves DataMatch as the caller set it.
    field.resize(kReplyDataField, '\0');
    const size_t nul = field.find('\0');
    if (nul != std::string::npos && nul > 0)
        DataMatch = field.substr(0, nul) == probe;
    // An answer from another address, such as a router on the way, is no success, though Address
    // then names that sender.
    return reply.answered && reply.status == 0 && reply.source == to;
}

std::string clsSendMail::MXQuery(std::string& IPDomain)
{
    const std::string domain = MailEncoding::TrimSpaces(IPDomain);
    RaiseStatus(
        domain.empty() ? std::string("Performing MX Query") : "Performing MX Query, Domain: " + domain);
    try {
        // A query that raises a VbError becomes an empty host name, which ConnectToHost reports as
        // a missing SMTP host.
        return ModMXQuery::MXQuery(delivery_.MXLookup, domain);
    } catch (const platform::core::VbError& e) {
        RaiseStatus(e.description());
        return {};
    }
}
