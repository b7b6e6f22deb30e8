/*
 * Keeps a list box filled with the names of the regular files in one folder, filtered by pattern
 * and by a leading dot. The constructor and the setters for folder, pattern and hidden files store
 * their value and then run reread(), which rebuilds the whole list from disk, as Refresh does.
 * Nothing watches the folder, so a change on disk shows only after the next such call.
 */
#include "platform/forms/FileListBox.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/core/Wildcard.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace platform::forms {

namespace {

std::string lower(std::string s)
{
    // The cast to unsigned char matters: tolower has undefined behaviour for a negative char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool matchesFilePattern(std::string_view name, std::string_view pattern)
{
    if (pattern == "*.*")
        return true;
    return core::wildcardMatch(name, pattern, true);
}

bool matchesFilePatterns(std::string_view name, std::string_view patterns)
{
    // "*.jpg;;*.png" is tried as "*.jpg", then "*.png"; the empty piece is skipped, so an empty
    // pattern list matches no name.
    for (size_t from = 0;;) {
        const size_t semi = patterns.find(';', from);
        const std::string_view one
            = patterns.substr(from, semi == std::string_view::npos ? semi : semi - from);
        if (!one.empty() && matchesFilePattern(name, one))
            return true;
        if (semi == std::string_view::npos)
            return false;
        from = semi + 1;
    }
}

FileListBox::FileListBox(const ControlPlace& place)
    : ListBox(place)
{
    std::error_code ec;
    path_ = std::filesystem::current_path(ec).string();
    reread();
}

const PropertyTable& FileListBox::properties() const
{
    using P = PropertyRows<FileListBox>;
    static const PropertyTable table(ListBox::properties(),
        {
            P::value("Path", &FileListBox::Path, &FileListBox::Path),
            P::value("Pattern", &FileListBox::Pattern, &FileListBox::Pattern),
            P::readOnly("FileName", &FileListBox::FileName),
        });
    return table;
}

void FileListBox::Path(std::string folder)
{
    // With the error_code overload a failed lookup counts as "no folder" instead of throwing. The
    // check comes before path_ changes, so a refused folder leaves the old list standing.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        core::raise(core::vbErrPathNotFound);
    path_ = std::move(folder);
    reread();
}

void FileListBox::Pattern(std::string pattern)
{
    pattern_ = std::move(pattern);
    reread();
}

void FileListBox::Hidden(bool value)
{
    hidden_ = value;
    reread();
}

void FileListBox::Refresh()
{
    reread();
    Control::Refresh();
}

void FileListBox::reread()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        // Has its own error code, because the loop stops as soon as ec is set: an entry whose type
        // cannot be read is only skipped.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (!hidden_ && name.starts_with("."))
            continue;
        if (matchesFilePatterns(name, pattern_))
            names.push_back(name);
    }
    // Names equal but for case fall back to byte order, so "README" comes before "readme" whatever
    // order the folder gave them in.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lower(a), lb = lower(b);
        return la != lb ? la < lb : a < b;
    });
    Clear();
    for (const std::string& name : names)
        AddItem(name);
}

} // namespace platform::forms
