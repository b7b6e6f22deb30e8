#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// The find record of one remote entry, as WinINet's search hands it out.
// Times are file times: 100-nanosecond units since 1 January 1601, UTC;
// 0 when the server gave none.
struct FtpFindRecord {
    uint32_t Attributes = 0;
    int64_t CreationTime = 0;
    int64_t LastAccessTime = 0;
    int64_t LastWriteTime = 0;
    uint64_t Size = 0;
    std::string Name;
};

inline constexpr uint32_t kFtpAttributeDirectory = 0x10;
inline constexpr uint32_t kFtpAttributeNormal = 0x80;

// One reply of the server: its three-digit code and its lines without the
// line ends.
struct FtpReply {
    int Code = 0;
    std::string Text;
};

// Takes one whole reply from the front of buffer, which holds what the
// control connection delivered so far. nullopt while the reply's last line
// is still to come; a reply that breaks the form (no code, a line beyond
// kFtpMaxReplyLine, more than kFtpMaxReplyLines lines) throws
// std::runtime_error.
inline constexpr std::size_t kFtpMaxReplyLine = 8192;
inline constexpr std::size_t kFtpMaxReplyLines = 512;
std::optional<FtpReply> takeFtpReply(std::string& buffer);

// The port of a 229 reply "(|||port|)"; nullopt when it names none.
std::optional<uint16_t> extendedPassivePort(std::string_view text);
// The port of a 227 reply "h1,h2,h3,h4,p1,p2"; the address it names is not
// read, since data connections go to the control connection's peer only.
std::optional<uint16_t> passivePort(std::string_view text);
// The folder of a 257 reply: the quoted name, with doubled quotes made one.
std::optional<std::string> quotedPath(std::string_view text);

// Whether FEAT's reply offers the feature (a line that starts with it after
// the space, case-insensitive): "AUTH TLS" also matches "AUTH TLS;TLS-C".
bool offersFeature(std::string_view featReply, std::string_view feature);

// One line of an MLSD listing; nullopt for the current and parent folder and
// for a line without a name or type.
std::optional<FtpFindRecord> parseMlsdLine(std::string_view line);
// One line of a LIST listing in Unix or DOS form; nullopt for "total" lines
// and anything else. thisYear stands in for a Unix date without a year.
std::optional<FtpFindRecord> parseListLine(std::string_view line, int thisYear);
// Every entry of a listing's bytes, line by line.
std::vector<FtpFindRecord> parseListing(std::string_view bytes, bool machineListing, int thisYear);

// The file time of a UTC calendar time; nullopt outside the years 1601 to 30827.
std::optional<int64_t> fileTimeOf(int year, int month, int day, int hour, int minute, int second, int millis);

// Whether name matches the pattern's * and ? (case-sensitive, as Unix
// servers name files).
bool matchesFtpPattern(std::string_view name, std::string_view pattern);

// A name that would end a command line early or change its meaning.
inline bool unsafeFtpArgument(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace platform::net
