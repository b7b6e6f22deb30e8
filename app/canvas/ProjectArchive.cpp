/*
 * Turns a project file's bytes into named entries and back. Reading checks the fixed parts at both
 * ends first, then walks the counted strings between them with one moving position that must land
 * exactly on the trailer. Writing hands the same layout to a sink in small pieces, and the size
 * calculation repeats its counting without output. Entries are views, so the buffers behind them
 * have to outlive them in both directions.
 */
#include "app/canvas/ProjectArchive.h"

#include <cstring>

namespace ProjectArchive {

namespace {

// Dimension count (2 bytes), entry count (4) and lower bound (4).
constexpr size_t kHeaderSize = 10;
constexpr size_t kTrailerSize = 4;
// An entry is at least two empty counted strings.
constexpr size_t kSmallestEntry = 4;

// The bytes are read as unsigned, since a signed char of 0x80 or more would spread its sign over
// the higher bytes.
uint32_t little32(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t little16(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

void put32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

void put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// A size of 65535 already needs the long form, because 0xFFFF in the short one announces a 32-bit
// length: 65534 gives FE FF, 65535 gives FF FF FF FF 00 00.
std::string countOf(size_t size)
{
    std::string out;
    if (size < 0xFFFF) {
        put16(out, static_cast<uint16_t>(size));
    } else {
        put16(out, 0xFFFF);
        put32(out, static_cast<uint32_t>(size));
    }
    return out;
}

// The counted string at pos within the entries' bytes [pos, end).
bool takeString(std::string_view bytes, size_t& pos, size_t end, std::string_view& out)
{
    // pos never passes end, so this subtraction cannot wrap, as adding a huge length to pos could.
    if (end - pos < 2)
        return false;
    size_t length = little16(bytes.data() + pos);
    pos += 2;
    if (length == 0xFFFF) {
        if (end - pos < 4)
            return false;
        length = little32(bytes.data() + pos);
        pos += 4;
    }
    if (end - pos < length)
        return false;
    out = bytes.substr(pos, length);
    pos += length;
    return true;
}

} // namespace

std::string read(std::string_view bytes, std::vector<Entry>& entries)
{
    entries.clear();
    if (bytes.size() > MaxFileSize)
        return "the file is larger than 1 GiB";
    if (bytes.size() < kHeaderSize + kTrailerSize)
        return "the file is too short for an archive";
    if (little16(bytes.data()) != 1)
        return "the array has other dimensions than one";
    const uint32_t count = little32(bytes.data() + 2);
    if (little32(bytes.data() + 6) != 0)
        return "the array's lower bound is not 0";
    const size_t end = bytes.size() - kTrailerSize;
    // Bounds the count before reserve() allocates for it: a file of 30 bytes has 16 between header
    // and trailer, so at most 4 entries.
    if (count > (end - kHeaderSize) / kSmallestEntry)
        return "the entry count exceeds the file";
    // Compared in 64 bits; a count of 0 expects -1, stored as FF FF FF FF.
    if (static_cast<int32_t>(little32(bytes.data() + end)) != static_cast<int64_t>(count) - 1)
        return "the closing upper bound does not match the entry count";
    entries.reserve(count);
    size_t pos = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        Entry entry;
        if (!takeString(bytes, pos, end, entry.Name) || !takeString(bytes, pos, end, entry.Data)) {
            entries.clear();
            return "entry " + std::to_string(i) + " runs beyond the file";
        }
        entries.push_back(entry);
    }
    if (pos != end) {
        entries.clear();
        return "the closing upper bound does not end the entries";
    }
    return {};
}

int write(const std::vector<Entry>& entries, const std::function<int(std::string_view)>& sink)
{
    std::string header;
    put16(header, 1);
    put32(header, static_cast<uint32_t>(entries.size()));
    put32(header, 0);
    if (int rc = sink(header))
        return rc;
    for (const Entry& entry : entries) {
        for (std::string_view s : { entry.Name, entry.Data }) {
            if (int rc = sink(countOf(s.size())))
                return rc;
            // An empty string is its count alone, so the sink gets no empty piece.
            if (int rc = s.empty() ? 0 : sink(s))
                return rc;
        }
    }
    std::string trailer;
    put32(trailer, static_cast<uint32_t>(static_cast<int32_t>(entries.size()) - 1));
    return sink(trailer);
}

uint64_t size(const std::vector<Entry>& entries)
{
    // Uses countOf() as write() does, so both agree on the long form: a 5-byte Name with 70000
    // bytes of Data gives 14 + 2 + 5 + 6 + 70000 = 70027.
    uint64_t total = kHeaderSize + kTrailerSize;
    for (const Entry& entry : entries)
        for (std::string_view s : { entry.Name, entry.Data })
            total += countOf(s.size()).size() + s.size();
    return total;
}

std::string_view FileNamePart(std::string_view path)
{
    size_t last = path.find_last_of("/\\");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string nameFault(std::string_view name)
{
    // Without the cast, Windows-1252 letters from 0x80 up would be negative where char is signed
    // and count as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "an entry's name holds a control character";
    std::string_view part = FileNamePart(name);
    if (part.empty() || part == "." || part == "..")
        return "an entry's name has no file name";
    return {};
}

} // namespace ProjectArchive
