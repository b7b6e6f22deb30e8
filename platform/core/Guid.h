#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// A GUID with its text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case
// hexadecimal, the braces included), as the system writes GUIDs.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4 {};

    bool operator==(const Guid&) const = default;

    // A new random (version 4) GUID.
    static Guid create();
    static std::optional<Guid> parse(std::string_view text);
    std::string toString() const;
};

} // namespace platform::core
