/*
 * Answers clipboard-format questions about a fixed set of MIME entries and turns URI lists into
 * local paths. The constructor parses the URI list once, if there is one, while the other calls
 * search the entries on demand. Parsing goes line by line, and a line that names no local file is
 * skipped without failing the list.
 */
#include "platform/ui/DataObject.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace platform::ui {

namespace {

constexpr std::string_view kUriList = "text/uri-list";

// The path of one URI line; none when it names no local file.
std::optional<std::string> localPath(std::string_view line)
{
    constexpr std::string_view scheme = "file://";
    if (line.size() < scheme.size())
        return std::nullopt;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(line[i]))) != scheme[i])
            return std::nullopt;
    line.remove_prefix(scheme.size());
    const size_t slash = line.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = line.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return std::nullopt;
    line.remove_prefix(slash);
    // A query or fragment is no part of a file name.
    line = line.substr(0, line.find_first_of("?#"));
    std::string path;
    path.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        // A zero byte, raw or escaped, would end the name early in every file call.
        if (line[i] == '\0')
            return std::nullopt;
        if (line[i] != '%') {
            path += line[i];
            continue;
        }
        unsigned value = 0;
        const char* digits = line.data() + i + 1;
        // The length test comes first, so from_chars() does not read past the line. "%20" gives
        // 32, a space; "%2" at the end, "%2g" and "%00" each reject the whole line.
        if (i + 2 >= line.size() || std::from_chars(digits, digits + 2, value, 16).ptr != digits + 2
            || value == 0)
            return std::nullopt;
        // Each escape adds one byte, so "%C3%A9" becomes the two UTF-8 bytes of one letter.
        path += char(value);
        i += 2;
    }
    return path;
}

} // namespace

DataObject::DataObject(std::vector<Format> formats)
    : formats_(std::move(formats))
{
    // formats_ is already filled here, which find() depends on.
    if (const auto* list = find(std::string(kUriList)))
        files_ = LocalFilesFromUriList(*list);
}

// Compares the type exactly and gives the first match. The pointer leads into formats_ and is good
// only as long as that entry.
const std::vector<uint8_t>* DataObject::find(const std::string& mimeType) const
{
    for (const auto& [type, bytes] : formats_)
        if (type == mimeType)
            return &bytes;
    return nullptr;
}

bool DataObject::GetFormat(int format) const
{
    switch (format) {
    case CF_HDROP:
        return find(std::string(kUriList)) != nullptr;
    case CF_BITMAP:
    case CF_DIB:
        for (const auto& entry : formats_)
            if (entry.first.starts_with("image/") || entry.first == "application/x-qt-image")
                return true;
        return false;
    case CF_TEXT:
    case CF_UNICODETEXT:
        return find("text/plain") != nullptr || find("text/plain;charset=utf-8") != nullptr;
    default:
        return false;
    }
}

bool DataObject::GetFileDropData(std::vector<uint8_t>& data) const
{
    const auto* list = find(std::string(kUriList));
    if (!list)
        return false;
    // The list is copied as raw bytes, with its escapes and comment lines; without one, data is
    // left untouched.
    data = *list;
    return true;
}

bool DataObject::GetData(int format, std::string& text) const
{
    if (format != CF_TEXT && format != CF_UNICODETEXT)
        return false;
    // The entry that states its charset is preferred. The bytes are copied without conversion, and
    // on failure text keeps its value.
    const auto* bytes = find("text/plain;charset=utf-8");
    if (!bytes)
        bytes = find("text/plain");
    if (!bytes)
        return false;
    text.assign(bytes->begin(), bytes->end());
    return true;
}

std::vector<std::string> LocalFilesFromUriList(std::span<const uint8_t> data)
{
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::vector<std::string> files;
    size_t start = 0;
    while (start < text.size()) {
        // Either character ends a line, so "\r\n" yields an extra empty line, which is skipped
        // below.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A terminating zero byte has to go here, because localPath() would reject the line for
        // it.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\0'))
            line.remove_suffix(1);
        // A line starting with # is a comment in this format.
        if (line.empty() || line.front() == '#')
            continue;
        if (auto path = localPath(line))
            files.push_back(std::move(*path));
    }
    return files;
}

} // namespace platform::ui
