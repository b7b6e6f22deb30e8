#pragma once

#include "platform/core/FileReplacement.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The bytes of one GIF file on their way to disk, buffered, as a replacement
// of the target (platform::core::FileReplacement). A failure raises the file
// system's error at once; an output that ends without commit() removes its
// file.
class GifFileOutput {
public:
    explicit GifFileOutput(std::string target);
    GifFileOutput(const GifFileOutput&) = delete;
    GifFileOutput& operator=(const GifFileOutput&) = delete;

    void put(uint8_t byte)
    {
        buffer_.push_back(byte);
        if (buffer_.size() >= kBufferBytes)
            flush();
    }
    void put(std::span<const uint8_t> bytes);
    void put16(uint16_t value)
    {
        put(static_cast<uint8_t>(value & 0xFF));
        put(static_cast<uint8_t>(value >> 8));
    }
    void commit();

private:
    static constexpr size_t kBufferBytes = 64 * 1024;
    void flush();

    platform::core::FileReplacement file_;
    std::vector<uint8_t> buffer_;
};
