#pragma once

#include "platform/core/Guid.h"

#include <cstdint>

namespace platform::gdiplus {

// Status of every call, with the numbers callers store and compare.
enum GpStatus : int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// A colour as 0xAARRGGBB, not premultiplied.
using ARGB = uint32_t;

// Pixel format codes (bits per pixel in bits 8..15, flags above).
using PixelFormat = int32_t;
inline constexpr PixelFormat PixelFormat8bppIndexed = 0x30803;
inline constexpr PixelFormat PixelFormat24bppRGB = 0x21808;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x22009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x26200A;
inline constexpr PixelFormat PixelFormat32bppPARGB = 0xE200B;

// The kind of file an image came from.
enum class RawFormat { MemoryBMP, BMP, PNG, JPEG, GIF, TIFF, Icon };

// Frame dimensions of multi-frame images.
inline constexpr core::Guid FrameDimensionTime { 0x6AEDBD6D, 0x3FB5, 0x418A,
    { 0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72 } };
inline constexpr core::Guid FrameDimensionPage { 0x7462DC86, 0x6180, 0x4C7E,
    { 0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83 } };

struct Rect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

enum ImageLockMode : uint32_t {
    ImageLockModeRead = 1,
    ImageLockModeWrite = 2,
    ImageLockModeUserInputBuf = 4,
};

// The locked pixels: rows top-down, Stride bytes apart.
struct BitmapData {
    uint32_t Width = 0;
    uint32_t Height = 0;
    int32_t Stride = 0;
    int32_t PixelFormat = 0; // a PixelFormat code
    void* Scan0 = nullptr;
    uintptr_t Reserved = 0;
};

class GpImage;
using GpBitmap = GpImage; // every image is a raster bitmap here

} // namespace platform::gdiplus
