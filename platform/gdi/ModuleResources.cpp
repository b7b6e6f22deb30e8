/*
 * Walks the headers of a PE image held as plain bytes to the data of one resource. The route runs
 * from the MZ and PE headers to the section table, then to the resource root and down three
 * directory levels: type, id, language. Reader supplies the bounds-checked little-endian reads,
 * fileOffset turns virtual addresses into file positions and entryOf searches a single directory.
 * The result is a view into the caller's bytes, so it lasts no longer than they do.
 */
#include "platform/gdi/ModuleResources.h"

#include <algorithm>
#include <vector>

namespace platform::gdi {

namespace {

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    // Written as a subtraction because offset + size could wrap around; size() - offset cannot,
    // once offset is known to be within the data.
    bool has(uint64_t offset, uint64_t size) const
    {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::optional<uint16_t> u16(uint64_t offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return uint16_t(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    std::optional<uint32_t> u32(uint64_t offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        return uint32_t(bytes_[offset]) | uint32_t(bytes_[offset + 1]) << 8
            | uint32_t(bytes_[offset + 2]) << 16 | uint32_t(bytes_[offset + 3]) << 24;
    }
    // Does no check of its own: the caller must first have has() accept the same range.
    std::span<const uint8_t> span(uint64_t offset, uint64_t size) const
    {
        return bytes_.subspan(offset, size);
    }

private:
    std::span<const uint8_t> bytes_;
};

struct Section {
    uint32_t address;
    // The larger of the virtual and the raw size, so an address matches its section whichever of
    // the two is bigger.
    uint32_t extent;
    uint32_t rawOffset;
    uint32_t rawSize;
};

constexpr uint32_t kSubdirectory = 0x80000000;
constexpr uint32_t kNamed = 0x80000000;

// The file offset of a relative virtual address with size bytes behind it
// inside one section's raw data.
std::optional<uint64_t> fileOffset(const std::vector<Section>& sections, uint32_t rva, uint64_t size)
{
    for (const Section& s : sections) {
        if (rva < s.address || rva - s.address >= s.extent)
            continue;
        const uint64_t into = rva - s.address;
        // An address beyond the raw data has no bytes in the file. With rawSize 0x200 and into
        // 0x1F8 only 8 bytes remain, so a request for 16 fails.
        if (into > s.rawSize || size > s.rawSize - into)
            return std::nullopt;
        return uint64_t(s.rawOffset) + into;
    }
    return std::nullopt;
}

// The entry of a resource directory at dir (an offset into the file) with
// that id, or with wantFirst its first entry by id; its offset field.
std::optional<uint32_t> entryOf(const Reader& r, uint64_t dir, std::optional<uint16_t> id)
{
    const auto named = r.u16(dir + 12), numbered = r.u16(dir + 14);
    if (!named || !numbered)
        return std::nullopt;
    // The 16-byte directory header is followed by the named entries and then the numbered ones, 8
    // bytes each. With two named entries the numbered ones start at dir + 32.
    const uint64_t first = dir + 16 + uint64_t(*named) * 8;
    for (uint32_t i = 0; i < *numbered; ++i) {
        const auto name = r.u32(first + uint64_t(i) * 8), offset = r.u32(first + uint64_t(i) * 8 + 4);
        if (!name || !offset)
            return std::nullopt;
        if (!(*name & kNamed) && (!id || *name == *id))
            return offset;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::span<const uint8_t>> FindResourceData(
    std::span<const uint8_t> module, uint16_t type, uint16_t id)
{
    const Reader r(module);
    if (!r.has(0, 64) || module[0] != 'M' || module[1] != 'Z')
        return std::nullopt;
    // The 64 bytes checked above include the field at 0x3C, so this read cannot come back empty;
    // the two header reads further down rest on the 24-byte check in the same way.
    const uint64_t pe = *r.u32(0x3C);
    if (!r.has(pe, 24) || module[pe] != 'P' || module[pe + 1] != 'E' || module[pe + 2] != 0
        || module[pe + 3] != 0)
        return std::nullopt;
    const uint16_t sectionCount = *r.u16(pe + 6);
    const uint16_t optionalBytes = *r.u16(pe + 20);
    const uint64_t optional = pe + 24;
    const auto magic = r.u16(optional);
    if (!magic || (*magic != 0x10B && *magic != 0x20B))
        return std::nullopt;
    // The 64-bit optional header is 16 bytes longer before its data directories. The directory
    // count is the 32-bit field just ahead of them in both layouts.
    const uint64_t directories = optional + (*magic == 0x10B ? 96 : 112);
    const auto directoryCount = r.u32(directories - 4);
    // The resource directory is the third, index 2, so three entries must exist and also fit in
    // the optional header's declared size.
    if (!directoryCount || *directoryCount < 3 || directories + 3 * 8 > optional + optionalBytes)
        return std::nullopt;
    const auto resourceRva = r.u32(directories + 2 * 8);
    if (!resourceRva || *resourceRva == 0)
        return std::nullopt;

    std::vector<Section> sections;
    // The section table's place follows from the declared optional header size, not from the
    // number of directories.
    const uint64_t table = optional + optionalBytes;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint64_t at = table + uint64_t(i) * 40;
        if (!r.has(at, 40))
            return std::nullopt;
        const uint32_t virtualSize = *r.u32(at + 8), rawSize = *r.u32(at + 16);
        sections.push_back({ *r.u32(at + 12), std::max(virtualSize, rawSize), *r.u32(at + 20), rawSize });
    }
    const auto root = fileOffset(sections, *resourceRva, 16);
    if (!root || !r.has(*root, 16))
        return std::nullopt;

    // Offsets inside the tree count from the root directory.
    auto level
        = [&](uint64_t dir, std::optional<uint16_t> key, bool subdirectory) -> std::optional<uint64_t> {
        const auto offset = entryOf(r, dir, key);
        // The high bit tells a subdirectory from a data entry and must suit the depth. An offset
        // of 0x80000030 means a directory at root + 0x30, which is refused at the language level.
        if (!offset || bool(*offset & kSubdirectory) != subdirectory)
            return std::nullopt;
        const uint64_t at = *root + (*offset & ~kSubdirectory);
        // A directory header and a data entry are both 16 bytes long, so this one check serves
        // every level.
        if (!r.has(at, 16))
            return std::nullopt;
        return at;
    };
    const auto names = level(*root, type, true);
    const auto languages = names ? level(*names, id, true) : std::nullopt;
    const auto entry = languages ? level(*languages, std::nullopt, false) : std::nullopt;
    if (!entry)
        return std::nullopt;
    // Unlike the offsets in the tree, the data entry holds a virtual address, which has to go
    // through the section table again.
    const uint32_t dataRva = *r.u32(*entry), dataSize = *r.u32(*entry + 4);
    // A section's raw data may claim more than the file holds.
    const auto data = fileOffset(sections, dataRva, dataSize);
    if (!data || !r.has(*data, dataSize))
        return std::nullopt;
    return r.span(*data, dataSize);
}

} // namespace platform::gdi
