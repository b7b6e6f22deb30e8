#pragma once

// Windows modules made in memory for the tests of resource reading: one
// .rsrc section holding resources of one type, each in one language.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace capsilo::test {

struct ModuleResource {
    uint16_t id;
    std::string data;
};

inline void putLe(std::string& bytes, std::size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// A PE32 (or with wide PE32+) file whose resource directory holds the
// resources under type, in language 0x0409.
inline std::string moduleImage(uint16_t type, const std::vector<ModuleResource>& resources, bool wide = false)
{
    constexpr uint32_t kPe = 0x40, kSectionRva = 0x1000, kRaw = 0x200;
    const uint32_t optionalBytes = wide ? 240 : 224;
    // The resource tree: root, one type entry, the names, a language each,
    // then the data entries and the data.
    const uint32_t count = uint32_t(resources.size());
    const uint32_t names = 16 + 8;
    const uint32_t languages = names + 16 + 8 * count;
    const uint32_t entries = languages + count * (16 + 8);
    uint32_t dataAt = entries + count * 16;
    std::string tree(dataAt, '\0');
    putLe(tree, 14, 1, 2);
    putLe(tree, 16, type, 4);
    putLe(tree, 20, 0x80000000u | names, 4);
    putLe(tree, names + 14, count, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t language = languages + i * 24;
        putLe(tree, names + 16 + i * 8, resources[i].id, 4);
        putLe(tree, names + 20 + i * 8, 0x80000000u | language, 4);
        putLe(tree, language + 14, 1, 2);
        putLe(tree, language + 16, 0x0409, 4);
        putLe(tree, language + 20, entries + i * 16, 4);
        putLe(tree, entries + i * 16, kSectionRva + dataAt, 4);
        putLe(tree, entries + i * 16 + 4, uint32_t(resources[i].data.size()), 4);
        tree += resources[i].data;
        dataAt += uint32_t(resources[i].data.size());
        while (tree.size() % 4)
            tree += '\0';
        dataAt = uint32_t(tree.size());
    }

    std::string file(kRaw, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    putLe(file, 0x3C, kPe, 4);
    std::memcpy(file.data() + kPe, "PE\0\0", 4);
    putLe(file, kPe + 4, wide ? 0x8664 : 0x14C, 2);
    putLe(file, kPe + 6, 1, 2);
    putLe(file, kPe + 20, optionalBytes, 2);
    const uint32_t optional = kPe + 24;
    putLe(file, optional, wide ? 0x20B : 0x10B, 2);
    const uint32_t directories = optional + (wide ? 112 : 96);
    putLe(file, directories - 4, 16, 4);
    putLe(file, directories + 16, kSectionRva, 4);
    putLe(file, directories + 20, uint32_t(tree.size()), 4);
    const uint32_t section = optional + optionalBytes;
    std::memcpy(file.data() + section, ".rsrc", 5);
    putLe(file, section + 8, uint32_t(tree.size()), 4);
    putLe(file, section + 12, kSectionRva, 4);
    putLe(file, section + 16, uint32_t(tree.size()), 4);
    putLe(file, section + 20, kRaw, 4);
    return file + tree;
}

} // namespace capsilo::test
