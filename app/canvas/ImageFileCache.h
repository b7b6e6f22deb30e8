#pragma once

#include "platform/gdiplus/ImageFunctions.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// Picture files decoded once and kept while the file's size and
// modification time stay: a file changed on disk is read again at its next
// use.
class ImageFileCache {
public:
    // The decoded picture, or null when the file is missing or no picture.
    // It stays valid until the next call for the same path or clear().
    platform::gdiplus::GpImage* image(const std::string& path);
    void clear() { files_.clear(); }

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        platform::gdiplus::ImagePtr image;
    };
    std::map<std::string, Entry> files_;
};
