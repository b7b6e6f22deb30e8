#include "tools/langc/ResourceLibrary.h"

#include <string_view>

namespace langc {

namespace {

constexpr size_t kTextsPerTable = 16;
constexpr uint32_t kRtString = 6;
constexpr uint32_t kSubdirectory = 0x80000000;
constexpr uint32_t kPeHeaderOffset = 0x40;
constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kImageBase = 0x10000000;
constexpr uint32_t kDirectoryHeaderSize = 16;
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;
// Zero bytes after the last table: a reader looks two bytes past every text and
// at the count of the next.
constexpr uint32_t kZeroTail = 8;

uint32_t alignUp(size_t value, uint32_t alignment)
{
    return static_cast<uint32_t>((value + alignment - 1) / alignment * alignment);
}

class LittleEndian {
public:
    explicit LittleEndian(std::string& out)
        : out_(out)
    {
    }
    void u8(uint8_t v) { out_ += static_cast<char>(v); }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void bytes(std::string_view v) { out_.append(v); }
    void zeros(size_t n) { out_.append(n, '\0'); }
    void zerosTo(size_t offset) { out_.resize(offset, '\0'); }
    size_t size() const { return out_.size(); }

private:
    std::string& out_;
};

// A resource directory with `ids` entries named by number and none by name.
void directoryHeader(LittleEndian& w, uint16_t ids)
{
    w.u32(0); // characteristics
    w.u32(0); // time stamp
    w.u16(0); // major version
    w.u16(0); // minor version
    w.u16(0); // named entries
    w.u16(ids);
}

// The .rsrc section's bytes, as placed at file offset `fileOffset`.
std::string resourceSection(const std::vector<std::string>& tables, uint16_t language, uint32_t fill,
    ResourceImage& image, uint32_t fileOffset)
{
    const auto blocks = static_cast<uint32_t>(tables.size());
    const uint32_t nameDirectory = kDirectoryHeaderSize + kDirectoryEntrySize;
    const uint32_t languageDirectories = nameDirectory + kDirectoryHeaderSize + kDirectoryEntrySize * blocks;
    const uint32_t languageDirectorySize = kDirectoryHeaderSize + kDirectoryEntrySize;
    const uint32_t dataEntries = languageDirectories + languageDirectorySize * blocks + fill;
    const uint32_t firstTable = dataEntries + kDataEntrySize * blocks;

    std::string section;
    LittleEndian w(section);
    directoryHeader(w, 1);
    w.u32(kRtString);
    w.u32(kSubdirectory | nameDirectory);

    directoryHeader(w, static_cast<uint16_t>(blocks));
    for (uint32_t k = 0; k < blocks; ++k) {
        w.u32(k + 1);
        w.u32(kSubdirectory | (languageDirectories + languageDirectorySize * k));
    }
    for (uint32_t k = 0; k < blocks; ++k) {
        directoryHeader(w, 1);
        w.u32(language);
        w.u32(dataEntries + kDataEntrySize * k);
    }
    w.zeros(fill);

    uint32_t offset = firstTable;
    for (const std::string& table : tables) {
        w.u32(kSectionRva + offset); // data RVA
        w.u32(static_cast<uint32_t>(table.size()));
        w.u32(kCodePage);
        w.u32(0); // reserved
        offset = alignUp(offset + table.size(), 4);
    }
    for (const std::string& table : tables) {
        w.bytes(table);
        if (w.size() % 4 != 0)
            w.bytes("PA");
    }
    w.zeros(kZeroTail);

    image.dataEntries = fileOffset + dataEntries;
    image.firstTable = fileOffset + firstTable;
    return section;
}

} // namespace

std::vector<std::string> buildStringTables(const std::vector<std::string>& texts)
{
    std::vector<std::string> tables((texts.size() + kTextsPerTable - 1) / kTextsPerTable);
    for (size_t i = 0; i < tables.size() * kTextsPerTable; ++i) {
        LittleEndian w(tables[i / kTextsPerTable]);
        const std::string_view text = i < texts.size() ? std::string_view(texts[i]) : std::string_view();
        w.u16(static_cast<uint16_t>(text.size()));
        for (char c : text)
            w.u16(static_cast<unsigned char>(c));
    }
    return tables;
}

ResourceImage buildResourceLibrary(
    const std::vector<std::string>& tables, uint16_t language, uint32_t directoryFill)
{
    ResourceImage image;
    const uint32_t headersSize = kFileAlignment;
    const std::string section = resourceSection(tables, language, directoryFill, image, headersSize);
    const auto sectionSize = static_cast<uint32_t>(section.size());
    const uint32_t rawSize = alignUp(sectionSize, kFileAlignment);

    LittleEndian w(image.bytes);
    // DOS header: only the signature and the offset of the PE header matter.
    w.bytes("MZ");
    w.u16(0x90); // bytes on the last page
    w.u16(3); // pages
    w.u16(0); // relocations
    w.u16(4); // header paragraphs
    w.u16(0); // minimum extra paragraphs
    w.u16(0xFFFF);
    w.u16(0); // ss
    w.u16(0xB8); // sp
    w.zerosTo(kPeHeaderOffset - 4); // checksum, ip, cs, relocations, overlay, reserved
    w.u32(kPeHeaderOffset);

    w.bytes(std::string_view("PE\0\0", 4));
    w.u16(0x014C); // i386
    w.u16(1); // sections
    w.u32(0); // time stamp
    w.u32(0); // symbol table
    w.u32(0); // symbols
    w.u16(224); // optional header size
    w.u16(0x2102); // executable image, 32-bit machine, DLL

    w.u16(0x010B); // PE32
    w.u8(0); // linker version
    w.u8(0);
    w.u32(0); // size of code
    w.u32(rawSize); // size of initialised data
    w.u32(0); // size of uninitialised data
    w.u32(0); // no entry point
    w.u32(kSectionRva); // base of code
    w.u32(kSectionRva); // base of data
    w.u32(kImageBase);
    w.u32(kSectionAlignment);
    w.u32(kFileAlignment);
    w.u16(5); // operating system version
    w.u16(1);
    w.u16(0); // image version
    w.u16(0);
    w.u16(5); // subsystem version
    w.u16(1);
    w.u32(0); // Win32 version value
    w.u32(kSectionRva + alignUp(sectionSize, kSectionAlignment)); // size of image
    w.u32(headersSize);
    w.u32(0); // checksum
    w.u16(2); // Windows GUI subsystem
    w.u16(0); // DLL characteristics
    w.u32(0x100000); // stack reserve
    w.u32(0x1000); // stack commit
    w.u32(0x100000); // heap reserve
    w.u32(0x1000); // heap commit
    w.u32(0); // loader flags
    w.u32(16); // data directories
    for (int i = 0; i < 16; ++i) {
        w.u32(i == 2 ? kSectionRva : 0); // 2: resource table
        w.u32(i == 2 ? sectionSize : 0);
    }

    w.bytes(std::string_view(".rsrc\0\0\0", 8));
    w.u32(sectionSize); // virtual size
    w.u32(kSectionRva);
    w.u32(rawSize);
    w.u32(headersSize); // file offset of the raw data
    w.u32(0); // relocations
    w.u32(0); // line numbers
    w.u16(0);
    w.u16(0);
    w.u32(0x40000040); // initialised data, readable

    w.zerosTo(headersSize);
    w.bytes(section);
    w.zerosTo(headersSize + rawSize);
    return image;
}

} // namespace langc
