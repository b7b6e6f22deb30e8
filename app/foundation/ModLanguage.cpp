#include "app/foundation/ModLanguage.h"

#include "platform/core/Cp1252.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"

#include <filesystem>
#include <fstream>

namespace ModLanguage {

namespace fs = std::filesystem;

namespace {

// Language files are a few tens of kilobytes; anything far larger is not one.
constexpr uintmax_t kMaxFileSize = 64u << 20;

// Byte i of the file followed by its one zero byte; -1 beyond that.
int byteAt(std::string_view bytes, size_t i)
{
    if (i < bytes.size())
        return static_cast<unsigned char>(bytes[i]);
    return i == bytes.size() ? 0 : -1;
}

std::string languagePath(const std::string& file)
{
    const std::string& folder = platform::core::programFolder();
    if (!folder.empty() && folder.back() == '/')
        return folder + "Lang/" + file;
    return folder + "/Lang/" + file;
}

// The bytes of the last file read, valid while its path, size and modification
// time are unchanged.
struct CachedFile {
    bool valid = false;
    std::string path;
    uintmax_t size = 0;
    fs::file_time_type modified;
    std::string bytes;
};

const std::string* fileBytes(const std::string& path)
{
    static CachedFile cache;
    std::error_code ec;
    const bool regular = fs::is_regular_file(path, ec);
    const uintmax_t size = regular ? fs::file_size(path, ec) : 0;
    const fs::file_time_type modified = regular && !ec ? fs::last_write_time(path, ec) : fs::file_time_type();
    if (!regular || ec || size > kMaxFileSize) {
        cache = {};
        return nullptr;
    }
    if (cache.valid && cache.path == path && cache.size == size && cache.modified == modified)
        return &cache.bytes;

    cache = {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return nullptr;
    cache = { true, path, size, modified, std::move(bytes) };
    return &cache.bytes;
}

} // namespace

std::optional<size_t> FindTextStart(std::string_view bytes)
{
    for (size_t p = 1; p + 16 <= bytes.size(); ++p)
        if (byteAt(bytes, p) == 0xE4 && byteAt(bytes, p + 1) == 0x04 && byteAt(bytes, p + 16) != 0xE4)
            return p + 8;
    return std::nullopt;
}

LangText ReadLangText(std::string_view bytes, int32_t id)
{
    using Status = LangText::Status;
    const auto start = FindTextStart(bytes);
    if (!start)
        return {};
    size_t s = *start;
    std::string text;
    for (int32_t n = 0; n <= kLastTextNumber; ++n) {
        // Count L, then L 16-bit characters; the walk takes the non-zero bytes
        // from the count's high byte to the last character's low byte.
        const int count = byteAt(bytes, s);
        const size_t e = s + 2 * static_cast<size_t>(count) + 2;
        if (count < 0 || byteAt(bytes, e + 1) < 0)
            return {};
        text.clear();
        for (size_t i = s + 1; i < e - 1; ++i)
            if (const int b = byteAt(bytes, i); b != 0)
                text += static_cast<char>(b);

        // "PA" is a block's alignment fill; "))" is skipped with the three bytes after it.
        const int e0 = byteAt(bytes, e);
        const int e1 = byteAt(bytes, e + 1);
        if (e0 == 'P' && e1 == 'A')
            s = e + 2;
        else if (e0 == ')' && e1 == ')')
            s = e + 5;
        else
            s = e;

        if (n == id)
            return { Status::Found, std::move(text) };
        if (byteAt(bytes, s) <= 0)
            return {};
    }
    return { Status::NotNumbered, {} };
}

bool IsLanguageFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos
        && name.find("..") == std::string::npos;
}

std::string GetLangString(int32_t id, const std::string& file)
{
    if (id > kLastTextNumber)
        return {};
    const std::string path = languagePath(file);
    const std::string* bytes = IsLanguageFileName(file) ? fileBytes(path) : nullptr;
    const LangText text = bytes ? ReadLangText(*bytes, id) : LangText {};
    if (text.status == LangText::Status::Missing) {
        platform::ui::MsgBox("Ressource Datei " + path + " nicht gefunden!", platform::ui::vbOKOnly);
        return {};
    }
    return platform::core::fromAnsi(text.ansi);
}

} // namespace ModLanguage
