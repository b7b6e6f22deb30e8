#pragma once

#include "app/delivery/MXQueryState.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The mail exchanger of a domain, asked of the machine's first DNS server
// over UDP, without the system's resolver; and the reverse lookup of an IPv4
// address. Runs on the caller's thread and blocks it for the reply.
namespace ModMXQuery {

// The preferred exchanger of the domain (DefaultDomain when it is empty), or
// "" when the reply has no usable MX answer or the query cannot start. Raises
// error 20000 from "MXQuery" with the failure's text, and error 9 for a reply
// whose names or answers lie outside its buffer or whose compression
// pointers run on without end. The reply is awaited at most ReplyWait.
std::string MXQuery(MXQueryState& state, const std::string& Domain);

// The host name registered for a dotted IPv4 address; "" for any other text
// or when no name is known. Raises nothing.
std::string HostFromAddress(const std::string& Address);

inline constexpr int32_t MXQueryErrorNumber = 20000;
inline constexpr const char* MXQueryErrorSource = "MXQuery";
inline constexpr int ReplyWaitSeconds = 5;

// At most this many bytes of a reply are received.
inline constexpr std::size_t ReplyCapacity = 2048;
// The reply: bytes past what arrived read as zero, up to the buffer's end.
struct ReplyBuffer {
    std::array<uint8_t, ReplyCapacity + 1> Bytes {};
    std::size_t Received = 0;
};
// How many compression pointers one name may follow.
inline constexpr int MaxPointerDepth = 16;

// Discovers the servers and domains from the resolver configuration.
void GetDNSInfo(MXQueryState& state);
// Length-prefixed labels of the dotted domain (Windows-1252 bytes), without
// the final zero.
std::string EncodeDnsName(std::string_view domain);
// The MX query for the domain under the identifier: 17 + n bytes for an
// encoded name of n bytes.
std::vector<uint8_t> MXQueryMessage(uint16_t id, std::string_view domain);
// Whether the datagram answers the query: its identifier and its question
// (letter case aside) are the query's.
bool AnswersQuery(const std::vector<uint8_t>& query, const uint8_t* reply, std::size_t size);
// Appends one possibly compressed name, read from the position, to `name`;
// the position moves to the name's end (past its zero byte, or past the
// pointer that ends it). Returns false when the name runs past the bytes
// that arrived (a reply cut short).
bool ReadDnsName(const ReplyBuffer& reply, int32_t& position, std::string& name);
// Reads the question from the position and the answers after it into
// MXTable and MXCount; returns the chosen exchanger (BestMXHost). An answer
// of another type than MX, or one cut short, ends the reading; the records
// before it stay.
std::string ParseMXAnswers(
    MXQueryState& state, const ReplyBuffer& reply, int32_t position, int32_t answerCount);
void SortMXTable(std::vector<MXRecord>& table);

} // namespace ModMXQuery
