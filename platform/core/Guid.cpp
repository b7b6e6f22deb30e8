/*
 * Creates, prints and parses GUIDs. create() fills the fields from a random engine that is seeded
 * once and kept between calls, then sets the version and variant bits. parse() reads what
 * toString() writes, and lower-case digits too.
 */
#include "platform/core/Guid.h"

#include <cstdio>
#include <random>

namespace platform::core {

Guid Guid::create()
{
    static std::random_device device;
    static std::mt19937_64 engine(((static_cast<uint64_t>(device()) << 32) ^ device()));
    const uint64_t a = engine(), b = engine();
    Guid g;
    g.data1 = static_cast<uint32_t>(a >> 32);
    g.data2 = static_cast<uint16_t>(a >> 16);
    // Twelve random bits stay and the top digit becomes the version: 0xABCD turns into 0x4BCD.
    g.data3 = static_cast<uint16_t>((a & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        g.data4[i] = static_cast<uint8_t>(b >> (56 - 8 * i));
    // The variant takes the top two bits as 10, so 0xFF becomes 0xBF.
    g.data4[0] = static_cast<uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return g;
}

std::string Guid::toString() const
{
    // The text takes 38 characters and a terminator.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2,
        data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buffer;
}

std::optional<Guid> Guid::parse(std::string_view text)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    uint8_t bytes[16];
    size_t n = 0;
    // Each pass takes two digits, with a second step of i at its end. The four hyphens leave 32
    // digits, which fill the 16 bytes exactly, and text[i + 1] stays before the closing brace.
    for (size_t i = 1; i < 37; ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int hi = hex(text[i]), lo = hex(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
        ++i;
    }
    Guid g;
    // The text has the highest byte first, so shifts build the same value on any machine.
    g.data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    g.data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.data4[i] = bytes[8 + i];
    return g;
}

} // namespace platform::core
