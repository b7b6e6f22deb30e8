#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Where each edition finds its update text and setup program, and how the
// text's version line is read and ordered against the program's.
namespace UpdateSources {

struct Source {
    std::string edition;
    // The update text's address; the setup program lies in its folder.
    std::string textAddress;
};

// The build's three editions: the maker's and the two distributors'.
std::span<const Source> BuildSources();

// The edition's update text address; "" for an edition without addresses.
std::string TextAddress(std::string_view edition, std::span<const Source> sources = BuildSources());
// The setup program's address beside the text's; "" likewise.
std::string SetupAddress(std::string_view edition, std::span<const Source> sources = BuildSources());
// The detached signature's address of a file's address.
std::string SignatureAddress(std::string_view fileAddress);

// The public key that a setup program's signature must verify against; ""
// in a build without one.
std::string BuildPublicKey();

struct Version {
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Revision = 0;
    auto operator<=>(const Version&) const = default;
};
// The running program's version.
inline constexpr Version kProgramVersion { 3, 0, 22 };

// The version of a text's first line "major.minor.revision": each part's
// leading decimal number, blanks before it skipped, 0 when it starts with
// none; parts after the third are ignored; nothing with fewer than three.
std::optional<Version> VersionOfDescription(std::string_view text);
// Whether the offered version comes after the program's: major, then
// minor, then revision.
bool IsNewer(const Version& offered, const Version& program = kProgramVersion);

} // namespace UpdateSources
