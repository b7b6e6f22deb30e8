#pragma once

#include "platform/gdiplus/ArgbSurface.h"
#include "platform/gdiplus/GifAnimation.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform::gdiplus {

// What a reader makes of a file: the first (or only) frame as ARGB pixels,
// the kind of file and the pixel format the file claims.
struct DecodedImage {
    RawFormat rawFormat = RawFormat::MemoryBMP;
    PixelFormat pixelFormat = PixelFormat32bppARGB;
    ArgbSurface pixels;
    std::unique_ptr<GifAnimation> animation; // GIF only
};

// Ok, or why a reader gave up: UnknownImageFormat (not its kind of file),
// ValueOverflow (a size beyond the limits of ArgbSurface), OutOfMemory, or
// GenericError (damaged or truncated data); reason says which check failed.
struct DecodeStatus {
    GpStatus status = Ok;
    const char* reason = "";
};

inline DecodeStatus damaged(const char* reason)
{
    return { GenericError, reason };
}
inline DecodeStatus tooLarge()
{
    return { ValueOverflow, "picture too large" };
}
inline DecodeStatus noMemory()
{
    return { OutOfMemory, "out of memory" };
}
inline DecodeStatus notMine()
{
    return { UnknownImageFormat, "unknown file format" };
}

// The reader is chosen by the file's first bytes, never by its name.
DecodeStatus readImage(std::span<const uint8_t> bytes, DecodedImage& out);

// What a codec library asked of the allocator while one picture was read, in
// bytes: the largest block, and every block added up.
struct CodecMemory {
    size_t largest = 0;
    size_t total = 0;
};

DecodeStatus readPng(std::span<const uint8_t> bytes, DecodedImage& out);
// As readPng, with what libpng allocates counted.
DecodeStatus readPng(std::span<const uint8_t> bytes, DecodedImage& out, CodecMemory& memory);
DecodeStatus readJpeg(std::span<const uint8_t> bytes, DecodedImage& out);
// As readJpeg, decoded at 1/8, 1/4 or 1/2 of its size when both sides stay
// at least minSide pixels (for thumbnails).
DecodeStatus readJpegScaled(std::span<const uint8_t> bytes, uint32_t minSide, DecodedImage& out);
DecodeStatus readGif(std::span<const uint8_t> bytes, DecodedImage& out);
DecodeStatus readBmp(std::span<const uint8_t> bytes, DecodedImage& out);
DecodeStatus readIco(std::span<const uint8_t> bytes, DecodedImage& out);
// A cursor (CUR) file, which readImage leaves alone: its picture as an icon
// and the hot spot of its entry.
DecodeStatus readCursor(std::span<const uint8_t> bytes, DecodedImage& out, uint32_t& hotX, uint32_t& hotY);
DecodeStatus readTiff(std::span<const uint8_t> bytes, DecodedImage& out);

} // namespace platform::gdiplus
