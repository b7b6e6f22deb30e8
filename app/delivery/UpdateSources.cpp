/*
 * Finds the update text's address for an edition, derives the setup program's address from it, and
 * reads and compares version numbers. Both edition lookups go through one search over a list that
 * the caller can replace, and an edition that is not found gives an empty address. The version
 * functions use none of this and keep no state.
 */
#include "app/delivery/UpdateSources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <vector>

namespace UpdateSources {

namespace {

constexpr std::string_view kText = "Update.txt";
constexpr std::string_view kSetup = "Setup.exe";

// The edition must match exactly, case included. The result points into the caller's list and is
// valid only as long as that list.
const Source* find(std::string_view edition, std::span<const Source> sources)
{
    for (const Source& source : sources)
        if (source.edition == edition && !source.textAddress.empty())
            return &source;
    return nullptr;
}

// A number past the 32-bit range counts as the largest.
int32_t leadingNumber(std::string_view part)
{
    size_t at = 0;
    while (at < part.size() && part[at] == ' ')
        ++at;
    int64_t value = 0;
    // The limit is applied at each digit, so the 64-bit value cannot overflow however long the
    // number is: "9999999999" ends as 2147483647.
    for (; at < part.size() && std::isdigit(static_cast<unsigned char>(part[at])); ++at)
        value = std::min<int64_t>(value * 10 + (part[at] - '0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(value);
}

} // namespace

std::span<const Source> BuildSources()
{
    static const std::array<Source, 3> sources { {
        { "Morvida", "http://" CAPSILO_UPDATE_HOST_MAKER "/Capsilo3SE/Update.txt" },
        { "Varnholt", "http://" CAPSILO_UPDATE_HOST_DISTRIBUTOR "/update/capsilo3/Update.txt" },
        { "Tessaflow", "http://" CAPSILO_UPDATE_HOST_DISTRIBUTOR "/update/capsilo3qdn/Update.txt" },
    } };
    return sources;
}

std::string TextAddress(std::string_view edition, std::span<const Source> sources)
{
    const Source* source = find(edition, sources);
    return source ? source->textAddress : std::string();
}

std::string SetupAddress(std::string_view edition, std::span<const Source> sources)
{
    const Source* source = find(edition, sources);
    if (!source)
        return {};
    std::string address = source->textAddress;
    // An address ending in "/capsilo3/Update.txt" loses its last 10 characters and ends in
    // "/capsilo3/Setup.exe"; with any other ending the program's name is appended to the whole
    // address.
    if (address.ends_with(kText))
        address.resize(address.size() - kText.size());
    return address + std::string(kSetup);
}

std::string SignatureAddress(std::string_view fileAddress)
{
    return std::string(fileAddress) + ".sig";
}

std::string BuildPublicKey()
{
    return CAPSILO_UPDATE_PUBLIC_KEY;
}

std::optional<Version> VersionOfDescription(std::string_view text)
{
    const std::string_view line = text.substr(0, text.find("\r\n"));
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        // "3.0.22" gives three parts. "3.1." does too, the last one empty and read as 0, while
        // "3.1" gives two and no version.
        const size_t dot = line.find('.', from);
        parts.push_back(
            line.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos)
            break;
        from = dot + 1;
    }
    if (parts.size() < 3)
        return std::nullopt;
    return Version { leadingNumber(parts[0]), leadingNumber(parts[1]), leadingNumber(parts[2]) };
}

bool IsNewer(const Version& offered, const Version& program)
{
    return offered > program;
}

} // namespace UpdateSources
