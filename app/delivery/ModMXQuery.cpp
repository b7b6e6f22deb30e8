#include "app/delivery/ModMXQuery.h"

#include "app/delivery/MailEncoding.h"

#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"
#include "platform/net/DnsDatagram.h"
#include "platform/net/HostLookup.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>

namespace ModMXQuery {
namespace {

using platform::core::raise;

constexpr uint8_t TypeMX = 15;
constexpr uint8_t ClassIN = 1;
constexpr uint8_t PointerBits = 0xC0;

[[noreturn]] void fail(const char* description)
{
    raise(MXQueryErrorNumber, MXQueryErrorSource, description);
}

uint8_t byteAt(const ReplyBuffer& reply, int64_t position)
{
    if (position < 0 || position >= static_cast<int64_t>(reply.Bytes.size()))
        raise(platform::core::vbErrSubscript);
    return reply.Bytes[static_cast<std::size_t>(position)];
}

bool arrived(const ReplyBuffer& reply, int64_t position)
{
    return position < static_cast<int64_t>(reply.Received);
}

uint16_t wordAt(const ReplyBuffer& reply, int64_t position)
{
    return static_cast<uint16_t>(byteAt(reply, position) << 8 | byteAt(reply, position + 1));
}

bool readName(const ReplyBuffer& reply, int32_t& position, std::string& name, int pointersLeft)
{
    for (;;) {
        const uint8_t length = byteAt(reply, position);
        if (length == 0) {
            ++position;
            return arrived(reply, position - 1);
        }
        if ((length & PointerBits) == PointerBits) {
            if (pointersLeft == 0)
                raise(platform::core::vbErrSubscript);
            int32_t target = (length & ~PointerBits) << 8 | byteAt(reply, position + 1);
            const bool whole = readName(reply, target, name, pointersLeft - 1);
            position += 2;
            return whole && arrived(reply, position - 1);
        }
        std::string label;
        for (int i = 1; i <= length; ++i)
            label += static_cast<char>(byteAt(reply, position + i));
        name += platform::core::fromAnsi(label);
        position += 1 + length;
        if (byteAt(reply, position) != 0)
            name += '.';
    }
}

std::size_t characterCount(std::string_view text)
{
    return platform::core::characterOffsets(text).size() - 1;
}

// The last two labels of the domain, or the domain itself when it has fewer.
std::string lastTwoLabels(const std::string& domain)
{
    const auto last = domain.rfind('.');
    if (last == std::string::npos)
        return domain;
    const auto before = last == 0 ? std::string::npos : domain.rfind('.', last - 1);
    return before == std::string::npos ? domain : domain.substr(before + 1);
}

std::optional<uint32_t> ResolveHostAddress(const std::string& host)
{
    if (const auto dotted = platform::net::dottedAddress(host))
        return dotted;
    return platform::net::lookUpIPv4(host);
}

} // namespace

std::string HostFromAddress(const std::string& Address)
{
    const auto address = platform::net::dottedAddress(Address);
    if (!address)
        return {};
    return platform::net::nameOfIPv4(*address).substr(0, 256);
}

void GetDNSInfo(MXQueryState& state)
{
    const platform::net::ResolverConfig config = platform::net::readResolverConfig(state.ResolverConfigPath);
    state.DnsServers = config.Nameservers;
    state.DnsServerCount = static_cast<int32_t>(state.DnsServers.size());
    state.DefaultDomain = config.Domain;
    std::string domain = config.Domain;
    if (domain.empty() && !state.DnsServers.empty()) {
        domain = HostFromAddress(state.DnsServers.front());
        const auto dot = domain.find('.');
        if (dot != std::string::npos)
            state.DefaultDomain = domain.substr(dot + 1);
    }
    state.BaseDomain = lastTwoLabels(domain);
}

std::string EncodeDnsName(std::string_view domain)
{
    const std::string bytes = platform::core::toAnsi(domain);
    std::string encoded;
    std::string::size_type start = 0;
    for (;;) {
        const auto dot = bytes.find('.', start);
        const auto label
            = std::string_view(bytes).substr(start, dot == std::string::npos ? dot : dot - start);
        // Lengths are not held to DNS's limits; the byte keeps the low eight bits.
        encoded += static_cast<char>(label.size() & 0xFF);
        encoded += label;
        if (dot == std::string::npos)
            return encoded;
        start = dot + 1;
    }
}

std::vector<uint8_t> MXQueryMessage(uint16_t id, std::string_view domain)
{
    const std::string name = EncodeDnsName(domain);
    std::vector<uint8_t> message;
    message.reserve(17 + name.size());
    // RD set; one question, no other records.
    for (const uint8_t byte : { static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 0xFF),
             uint8_t { 0x01 }, uint8_t { 0x00 }, uint8_t { 0x00 }, uint8_t { 0x01 }, uint8_t { 0x00 },
             uint8_t { 0x00 }, uint8_t { 0x00 }, uint8_t { 0x00 }, uint8_t { 0x00 }, uint8_t { 0x00 } })
        message.push_back(byte);
    for (const char c : name)
        message.push_back(static_cast<uint8_t>(c));
    for (const uint8_t byte : { uint8_t { 0x00 }, uint8_t { 0x00 }, TypeMX, uint8_t { 0x00 }, ClassIN })
        message.push_back(byte);
    return message;
}

bool AnswersQuery(const std::vector<uint8_t>& query, const uint8_t* reply, std::size_t size)
{
    if (size < query.size())
        return false;
    // The identifier, then QDCOUNT and the question; the flags and the
    // other counts are the server's.
    if (reply[0] != query[0] || reply[1] != query[1] || reply[4] != query[4] || reply[5] != query[5])
        return false;
    for (std::size_t i = 12; i < query.size(); ++i) {
        const auto fold
            = [](uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c; };
        if (fold(reply[i]) != fold(query[i]))
            return false;
    }
    return true;
}

bool ReadDnsName(const ReplyBuffer& reply, int32_t& position, std::string& name)
{
    return readName(reply, position, name, MaxPointerDepth);
}

void SortMXTable(std::vector<MXRecord>& table)
{
    std::stable_sort(table.begin(), table.end(),
        [](const MXRecord& a, const MXRecord& b) { return a.Preference < b.Preference; });
}

std::string ParseMXAnswers(
    MXQueryState& state, const ReplyBuffer& reply, int32_t position, int32_t answerCount)
{
    std::string question;
    ReadDnsName(reply, position, question);
    position += 4;
    uint16_t bestPreference = 0;
    for (int32_t answer = 0; answer < answerCount; ++answer) {
        std::string owner;
        // Another type (a CNAME before the MX answers) ends the reading.
        if (!ReadDnsName(reply, position, owner) || wordAt(reply, position) != TypeMX)
            break;
        position += 2 + 2 + 4 + 2;
        const uint16_t preference = wordAt(reply, position);
        position += 2;
        std::string exchange;
        if (!ReadDnsName(reply, position, exchange))
            break;
        if (MailEncoding::TrimSpaces(exchange).empty())
            continue;
        state.MXTable.push_back({ exchange, preference });
        ++state.MXCount;
        // On equal preference the earlier answer stays the best.
        if (state.MXCount == 1 || preference < bestPreference) {
            state.BestMXHost = exchange;
            bestPreference = preference;
        }
    }
    SortMXTable(state.MXTable);
    return state.BestMXHost;
}

std::string MXQuery(MXQueryState& state, const std::string& Domain)
{
    state.MXCount = 0;
    state.BestMXHost.clear();
    state.MXTable.clear();
    if (state.DnsServerCount == 0)
        GetDNSInfo(state);
    if (state.DnsServerCount == 0)
        fail("No DNS entries found, MX Query cannot contine.");
    const std::string domain = Domain.empty() ? state.DefaultDomain : Domain;
    if (characterCount(domain) < 5)
        fail("No Valid Domain Specified");
    state.QueryDomain = domain;

    const auto server = ResolveHostAddress(state.DnsServers.front());
    if (!server)
        return {};
    const std::optional<uint16_t> id = platform::net::randomQueryId();
    if (!id)
        fail("Problem sending MX query");
    const std::vector<uint8_t> query = MXQueryMessage(*id, state.QueryDomain);
    const platform::net::DatagramReply reply = platform::net::exchangeDatagram(*server, state.DnsPort, query,
        ReplyCapacity, std::chrono::seconds(ReplyWaitSeconds), [&](std::span<const uint8_t> datagram) {
            return AnswersQuery(query, datagram.data(), datagram.size());
        });
    switch (reply.Outcome) {
    case platform::net::DatagramOutcome::NoSocket:
        return {};
    case platform::net::DatagramOutcome::SendFailed:
        fail("Problem sending MX query");
    case platform::net::DatagramOutcome::NoAnswer:
        fail("Problem receiving MX query");
    case platform::net::DatagramOutcome::Answered:
        break;
    }
    ReplyBuffer buffer;
    buffer.Received = std::min(reply.Bytes.size(), ReplyCapacity);
    std::copy_n(reply.Bytes.begin(), buffer.Received, buffer.Bytes.begin());
    const uint16_t answerCount = wordAt(buffer, 6);

    if (answerCount != 0)
        return ParseMXAnswers(state, buffer, 12, answerCount);

    // The parent-domain retry, down to BaseDomain itself, only for a domain
    // that holds BaseDomain after its start.
    const auto at = state.BaseDomain.empty() ? std::string::npos : state.QueryDomain.find(state.BaseDomain);
    if (at == std::string::npos || at == 0)
        return {};
    const auto dot = state.QueryDomain.find('.');
    if (dot == std::string::npos)
        return {};
    state.QueryDomain = state.QueryDomain.substr(dot + 1);
    return MXQuery(state, state.QueryDomain);
}

} // namespace ModMXQuery
