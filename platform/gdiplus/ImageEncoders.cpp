/*
 * Lists the built-in image encoders and saves images with them. The table kEncoders serves both
 * sides: the list calls copy its entries into a block the caller provides, and the save calls find
 * their encoder in it by clsid. For the list, the caller first asks for the count and size and
 * then passes a block of at least that size. Both save calls go through encode, which fills a
 * local buffer, so the file or stream is touched only once encoding has succeeded.
 */
#include "platform/gdiplus/ImageEncoders.h"

#include "platform/core/FileReplacement.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageWriters.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

namespace platform::gdiplus {

namespace {

enum class Kind { Bmp, Tiff, Png };

struct Encoder {
    Kind kind;
    const core::Guid& clsid;
    const core::Guid& format;
    std::u16string_view name, description, extensions, mime;
};

// In the order the encoder list gives them.
const Encoder kEncoders[] = {
    { Kind::Bmp, BmpEncoderClsid, ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE",
        u"image/bmp" },
    { Kind::Tiff, TiffEncoderClsid, ImageFormatTIFF, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF",
        u"image/tiff" },
    { Kind::Png, PngEncoderClsid, ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png" },
};
constexpr uint32_t kEncoderCount = std::size(kEncoders);

// Counts the terminating zero too: "BMP" takes (3 + 1) * 2 = 8 bytes.
size_t textBytes(std::u16string_view text)
{
    return (text.size() + 1) * sizeof(char16_t);
}

// Must count the same four texts that GdipGetImageEncoders places, or that call would write past a
// block of this size.
uint32_t listSize()
{
    size_t size = sizeof(ImageCodecInfo) * kEncoderCount;
    for (const Encoder& e : kEncoders)
        size += textBytes(e.name) + textBytes(e.description) + textBytes(e.extensions) + textBytes(e.mime);
    return uint32_t(size);
}

const Encoder* encoderOf(const core::Guid& clsid)
{
    for (const Encoder& e : kEncoders)
        if (e.clsid == clsid)
            return &e;
    return nullptr;
}

// The TIFF compression the parameters ask for, or 0 when they are not usable
// for this image.
uint32_t tiffCompression(const GpImage& image, const EncoderParameters* params)
{
    // LZW stays in force when there are no parameters or the single one is for something other
    // than compression; such a parameter is ignored, not refused.
    uint32_t compression = EncoderValueCompressionLZW;
    if (params && params->Count == 1 && params->Parameter[0].Guid == EncoderCompression) {
        const EncoderParameter& p = params->Parameter[0];
        if (p.Type != EncoderParameterValueTypeLong || p.NumberOfValues != 1 || !p.Value)
            return 0;
        // Copied as bytes, so the value need not be aligned for a uint32_t.
        std::memcpy(&compression, p.Value, sizeof compression);
    }
    switch (compression) {
    case EncoderValueCompressionLZW:
    case EncoderValueCompressionNone:
        return compression;
    // These three code black and white pixels, so an image of any other pixel format is refused
    // instead of being converted.
    case EncoderValueCompressionCCITT3:
    case EncoderValueCompressionCCITT4:
    case EncoderValueCompressionRle:
        return isBilevel(image.pixelFormat()) ? compression : 0;
    default:
        return 0;
    }
}

} // namespace

GpStatus GdipGetImageEncodersSize(uint32_t* numEncoders, uint32_t* size)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    if (!numEncoders || !size)
        return InvalidParameter;
    *numEncoders = kEncoderCount;
    *size = listSize();
    return Ok;
}

GpStatus GdipGetImageEncoders(uint32_t numEncoders, uint32_t size, ImageCodecInfo* encoders)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    // The count must match exactly, while a block larger than needed is accepted.
    if (!encoders || numEncoders != kEncoderCount || size < listSize())
        return InvalidParameter;
    // The block holds the records first and the texts packed behind them. Each text takes an even
    // number of bytes, so the next one stays aligned for char16_t.
    auto* texts = reinterpret_cast<char*>(encoders + kEncoderCount);
    // Copies one text with its terminator, moves on to the free space behind it and returns where
    // it was put. The pointers in the records thus lead into the caller's block and last as long
    // as it does.
    auto place = [&texts](std::u16string_view text) {
        auto* at = reinterpret_cast<char16_t*>(texts);
        std::memcpy(texts, text.data(), text.size() * sizeof(char16_t));
        at[text.size()] = u'\0';
        texts += textBytes(text);
        return static_cast<const char16_t*>(at);
    };
    for (uint32_t i = 0; i < kEncoderCount; ++i) {
        const Encoder& e = kEncoders[i];
        // Builds the record in the caller's memory without allocating, so there is nothing to free
        // but the block itself.
        ImageCodecInfo* info = new (encoders + i) ImageCodecInfo;
        info->Clsid = e.clsid;
        info->FormatID = e.format;
        info->CodecName = place(e.name);
        info->FormatDescription = place(e.description);
        info->FilenameExtension = place(e.extensions);
        info->MimeType = place(e.mime);
        info->Flags = ImageCodecFlagsEncoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;
    }
    return Ok;
}

namespace {

GpStatus encode(GpImage* image, const core::Guid* clsidEncoder, const EncoderParameters* params,
    std::vector<uint8_t>& bytes)
{
    if (!gdiplusRunning())
        return GdiplusNotInitialized;
    // More than one parameter is refused for all encoders, though only TIFF looks at what a
    // parameter says.
    if (!image || !clsidEncoder || (params && params->Count > 1))
        return InvalidParameter;
    if (image->locked())
        return ObjectBusy;
    const Encoder* encoder = encoderOf(*clsidEncoder);
    if (!encoder)
        return InvalidParameter;
    if (encoder->kind == Kind::Png)
        return WritePng(*image, bytes);
    if (encoder->kind == Kind::Bmp)
        return WriteBmp(*image, bytes);
    // Zero means unusable parameters, and control then falls to the InvalidParameter below.
    if (const uint32_t compression = tiffCompression(*image, params))
        return WriteTiff(*image, compression, bytes);
    return InvalidParameter;
}

} // namespace

GpStatus GdipSaveImageToFile(GpImage* image, const std::string& filename, const core::Guid* clsidEncoder,
    const EncoderParameters* params)
{
    // With the library not running, an empty name goes on to encode, which answers
    // GdiplusNotInitialized, so that status wins here too.
    if (filename.empty() && gdiplusRunning())
        return InvalidParameter;
    std::vector<uint8_t> bytes;
    if (const GpStatus status = encode(image, clsidEncoder, params, bytes); status != Ok)
        return status;
    // The system's error code is left in errno, since Win32Error alone does not tell the cause.
    if (const int error = core::replaceFile(filename, bytes.data(), bytes.size())) {
        errno = error;
        return Win32Error;
    }
    return Ok;
}

GpStatus GdipSaveImageToStream(GpImage* image, std::vector<uint8_t>& stream, const core::Guid* clsidEncoder,
    const EncoderParameters* params)
{
    std::vector<uint8_t> bytes;
    if (const GpStatus status = encode(image, clsidEncoder, params, bytes); status != Ok)
        return status;
    // Appended behind what the stream already holds; after a failure the stream is unchanged.
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    return Ok;
}

} // namespace platform::gdiplus
