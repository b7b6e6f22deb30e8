#pragma once

// The JPEG files a capture writes, as a test or a driver waits for them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace capsilo::test {

inline std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::set<std::filesystem::path> jpegsIn(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".jpg")
            files.insert(entry.path());
    return files;
}

// A JPEG in the folder that is not among those before and is complete (its
// end marker written); empty while there is none.
inline std::filesystem::path newCompleteJpeg(
    const std::filesystem::path& folder, const std::set<std::filesystem::path>& before)
{
    for (const auto& file : jpegsIn(folder))
        if (!before.contains(file) && bytesOf(file).ends_with("\xFF\xD9"))
            return file;
    return {};
}

} // namespace capsilo::test
