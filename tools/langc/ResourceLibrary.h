#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace langc {

// Windows language ids of the resources.
inline constexpr uint16_t kLanguageNeutral = 0x0000;
inline constexpr uint16_t kLanguageGerman = 0x0407;
inline constexpr uint16_t kLanguageEnglish = 0x0409;

// Code page of every resource data entry: 1252, the bytes E4 04 00 00.
inline constexpr uint32_t kCodePage = 1252;

// The string-table resources (RT_STRING) of texts numbered from 0: block k (from 1)
// holds the numbers 16(k-1) to 16(k-1)+15 as 16 counted strings of 16-bit units,
// a missing number as count 0. The texts are Windows-1252 bytes, one unit each.
std::vector<std::string> buildStringTables(const std::vector<std::string>& texts);

// A resource-only 32-bit Windows library holding string tables: one .rsrc section
// with the directories (type, name, language), then the data entries back to back,
// then the tables in block order, each padded to four bytes with "PA". Every
// header field is fixed (no time stamps), so the same input gives the same bytes.
struct ResourceImage {
    std::string bytes;
    size_t dataEntries = 0; // file offset of the first resource data entry
    size_t firstTable = 0; // file offset of the first string table
};

// `directoryFill` zero bytes (a multiple of 4) between the directories and the
// data entries move every offset that the directories and entries hold.
ResourceImage buildResourceLibrary(
    const std::vector<std::string>& tables, uint16_t language, uint32_t directoryFill);

} // namespace langc
