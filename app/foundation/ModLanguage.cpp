#include "app/foundation/ModLanguage.h"

#include "platform/core/Cp1252.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"

#include <filesystem>
#include <fstream>
#include <vector>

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

// Where a text lies: its count at `start`, its last character ending before
// `end - 1`.
struct TextSpan {
    size_t start;
    size_t end;
};

enum class WalkEnd { Stopped, Missing, NotNumbered };

// Walks the texts from number 0 on and hands each complete one to
// `found(number, span)` until that returns false.
template <class Found> WalkEnd walkTexts(std::string_view bytes, Found&& found)
{
    const auto start = FindTextStart(bytes);
    if (!start)
        return WalkEnd::Missing;
    size_t s = *start;
    for (int32_t n = 0; n <= kLastTextNumber; ++n) {
        // Count L, then L 16-bit characters.
        const int count = byteAt(bytes, s);
        const size_t e = s + 2 * static_cast<size_t>(count) + 2;
        if (count < 0 || byteAt(bytes, e + 1) < 0)
            return WalkEnd::Missing;
        const TextSpan span { s, e };

        // "PA" is a block's alignment fill; "))" is skipped with the three bytes after it.
        const int e0 = byteAt(bytes, e);
        const int e1 = byteAt(bytes, e + 1);
        if (e0 == 'P' && e1 == 'A')
            s = e + 2;
        else if (e0 == ')' && e1 == ')')
            s = e + 5;
        else
            s = e;

        if (!found(n, span))
            return WalkEnd::Stopped;
        if (byteAt(bytes, s) <= 0)
            return WalkEnd::Missing;
    }
    return WalkEnd::NotNumbered;
}

// The walk takes the non-zero bytes from the count's high byte to the last
// character's low byte.
std::string textAt(std::string_view bytes, TextSpan span)
{
    std::string text;
    for (size_t i = span.start + 1; i < span.end - 1; ++i)
        if (const int b = byteAt(bytes, i); b != 0)
            text += static_cast<char>(b);
    return text;
}

// Every text of a file, found in one walk.
struct TextDirectory {
    std::vector<TextSpan> texts; // numbers 0 to size() - 1
    WalkEnd end = WalkEnd::Missing;

    explicit TextDirectory(std::string_view bytes)
    {
        end = walkTexts(bytes, [this](int32_t, TextSpan span) {
            texts.push_back(span);
            return true;
        });
    }

    LangText lookUp(std::string_view bytes, int32_t id) const
    {
        if (id >= 0 && static_cast<size_t>(id) < texts.size())
            return { LangText::Status::Found, textAt(bytes, texts[static_cast<size_t>(id)]) };
        return { end == WalkEnd::NotNumbered ? LangText::Status::NotNumbered : LangText::Status::Missing,
            {} };
    }
};

// The last file read and its texts, valid while its path, size and
// modification time are unchanged.
struct CachedFile {
    std::string path;
    uintmax_t size = 0;
    fs::file_time_type modified;
    std::string bytes;
    TextDirectory directory;
};

const CachedFile* cachedFile(const std::string& path)
{
    static std::optional<CachedFile> cache;
    std::error_code ec;
    const bool regular = fs::is_regular_file(path, ec);
    const uintmax_t size = regular ? fs::file_size(path, ec) : 0;
    const fs::file_time_type modified = regular && !ec ? fs::last_write_time(path, ec) : fs::file_time_type();
    if (!regular || ec || size > kMaxFileSize) {
        cache.reset();
        return nullptr;
    }
    if (cache && cache->path == path && cache->size == size && cache->modified == modified)
        return &*cache;

    cache.reset();
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return nullptr;
    TextDirectory directory(bytes);
    cache.emplace(CachedFile { path, size, modified, std::move(bytes), std::move(directory) });
    return &*cache;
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
    LangText text;
    const WalkEnd end = walkTexts(bytes, [&](int32_t n, TextSpan span) {
        if (n != id)
            return true;
        text = { LangText::Status::Found, textAt(bytes, span) };
        return false;
    });
    if (end == WalkEnd::NotNumbered)
        text.status = LangText::Status::NotNumbered;
    return text;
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
    const CachedFile* cached = IsLanguageFileName(file) ? cachedFile(path) : nullptr;
    const LangText text = cached ? cached->directory.lookUp(cached->bytes, id) : LangText {};
    if (text.status == LangText::Status::Missing) {
        platform::ui::MsgBox("Ressource Datei " + path + " nicht gefunden!", platform::ui::vbOKOnly);
        return {};
    }
    return platform::core::fromAnsi(text.ansi);
}

} // namespace ModLanguage
