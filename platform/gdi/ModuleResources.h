#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform::gdi {

// Resource types of a Windows module.
constexpr uint16_t RT_BITMAP = 2;

// The data of the resource of that type and integer id in a Windows module
// (a 32- or 64-bit PE file, given as its bytes: read as data, never loaded as
// code), its first language when it has several; none when the file is no
// module, holds no such resource, or its tables point outside the file.
std::optional<std::span<const uint8_t>> FindResourceData(
    std::span<const uint8_t> module, uint16_t type, uint16_t id);

} // namespace platform::gdi
