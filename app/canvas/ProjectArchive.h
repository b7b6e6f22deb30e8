#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The container of a project file: the files it carries, each a Name (the
// path it was packed from, Windows-1252) and its bytes. Little-endian: the
// dimension count 1 (16 bits), the entry count E and the lower bound 0 (32
// bits each), E times Name and Data as counted strings, and the upper bound
// E - 1 (32 bits) closing the file.
namespace ProjectArchive {

// The largest project file read: it is read whole into memory.
inline constexpr size_t MaxFileSize = size_t(1) << 30;

struct Entry {
    std::string_view Name;
    std::string_view Data;
};

// The entries of an archive's bytes, as views into them, or the reason it is
// none: the empty text when it is one. The file must hold exactly the
// archive: every count and length is checked against the bytes before
// anything is taken.
std::string read(std::string_view bytes, std::vector<Entry>& entries);

// The archive of the entries, piece by piece through sink (which returns 0 or
// an errno value); the first failure stops it and is returned. A string of
// 65535 bytes or more is counted as 0xFFFF and its 32-bit length.
int write(const std::vector<Entry>& entries, const std::function<int(std::string_view)>& sink);
// The bytes write() gives.
uint64_t size(const std::vector<Entry>& entries);

// The text after the last "/" or "\" (Windows projects hold "C:\..."), the
// whole path when it holds neither.
std::string_view FileNamePart(std::string_view path);

// Why a stored Name cannot be unpacked: a NUL or control character anywhere,
// or a file-name part that is empty, "." or ".."; the empty text when it can.
std::string nameFault(std::string_view name);

} // namespace ProjectArchive
