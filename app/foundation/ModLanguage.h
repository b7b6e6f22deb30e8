#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The numbered texts of the user interface, read from the language files in the
// Lang folder of the program folder.
namespace ModLanguage {

// Numbers above this one are never looked up.
inline constexpr int32_t kLastTextNumber = 800;

// Text number `id` of the language file `file` (a name such as "german.dll"), as
// UTF-8. A file that is missing or damaged, and a number past the file's last text,
// show "Ressource Datei <path> nicht gefunden!" and give "", on every call; a
// number above kLastTextNumber gives "" without a message. The file's bytes and
// where each of its texts lies are kept while its path, size and modification
// time stay the same, so a lookup walks the file only once.
std::string GetLangString(int32_t id, const std::string& file);

// Whether a "Language" setting value names a file inside the Lang folder: not
// empty, no path separator, no "..".
bool IsLanguageFileName(const std::string& name);

// The walk over a language file's bytes, shared with the language-file compiler,
// which checks its output with it. `bytes` is the file's content; the walk sees
// one zero byte after it, and a read beyond that byte fails.

// Offset where the texts begin: 8 bytes after the first byte pair E4 04 (from
// offset 1 on) that is not followed 16 bytes later by E4.
std::optional<size_t> FindTextStart(std::string_view bytes);

struct LangText {
    enum class Status {
        Found,
        // No text area, a read beyond the bytes, or the texts end before `id`.
        Missing,
        // The walk passed kLastTextNumber without meeting `id`.
        NotNumbered,
    };
    Status status = Status::Missing;
    std::string ansi; // Windows-1252 bytes
};
LangText ReadLangText(std::string_view bytes, int32_t id);

} // namespace ModLanguage
