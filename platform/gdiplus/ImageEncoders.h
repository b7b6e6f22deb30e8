#pragma once

#include "platform/core/Guid.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdiplus {

// The encoders and saving. Every call answers GdiplusNotInitialized while the
// library is not started.

inline constexpr PixelFormat PixelFormat1bppIndexed = 0x30101;

// Encoder CLSIDs and the file formats they write.
inline constexpr core::Guid BmpEncoderClsid { 0x557CF400, 0x1A04, 0x11D3,
    { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
inline constexpr core::Guid TiffEncoderClsid { 0x557CF405, 0x1A04, 0x11D3,
    { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
inline constexpr core::Guid PngEncoderClsid { 0x557CF406, 0x1A04, 0x11D3,
    { 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
inline constexpr core::Guid ImageFormatBMP { 0xB96B3CAB, 0x0728, 0x11D3,
    { 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
inline constexpr core::Guid ImageFormatTIFF { 0xB96B3CB1, 0x0728, 0x11D3,
    { 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };
inline constexpr core::Guid ImageFormatPNG { 0xB96B3CAF, 0x0728, 0x11D3,
    { 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E } };

enum ImageCodecFlags : uint32_t {
    ImageCodecFlagsEncoder = 0x1,
    ImageCodecFlagsDecoder = 0x2,
    ImageCodecFlagsSupportBitmap = 0x4,
    ImageCodecFlagsBuiltin = 0x10000,
};

// One codec's description; its texts are UTF-16 with a NUL at the end.
struct ImageCodecInfo {
    core::Guid Clsid;
    core::Guid FormatID;
    const char16_t* CodecName = nullptr;
    const char16_t* DllName = nullptr;
    const char16_t* FormatDescription = nullptr;
    const char16_t* FilenameExtension = nullptr;
    const char16_t* MimeType = nullptr;
    uint32_t Flags = 0;
    uint32_t Version = 1;
    uint32_t SigCount = 0; // no signatures: the layer reads files by their own first bytes
    uint32_t SigSize = 0;
    const uint8_t* SigPattern = nullptr;
    const uint8_t* SigMask = nullptr;
};

// The number of encoders and the bytes their descriptions take: the records
// followed by the texts they point at.
GpStatus GdipGetImageEncodersSize(uint32_t* numEncoders, uint32_t* size);
// Fills a buffer of that size (aligned as operator new aligns) with the
// records and their texts; the records begin at its start. A count other than
// the number of encoders or a smaller size gives InvalidParameter.
GpStatus GdipGetImageEncoders(uint32_t numEncoders, uint32_t size, ImageCodecInfo* encoders);

enum EncoderParameterValueType : uint32_t {
    EncoderParameterValueTypeByte = 1,
    EncoderParameterValueTypeASCII = 2,
    EncoderParameterValueTypeShort = 3,
    EncoderParameterValueTypeLong = 4,
    EncoderParameterValueTypeRational = 5,
    EncoderParameterValueTypeLongRange = 6,
    EncoderParameterValueTypeUndefined = 7,
    EncoderParameterValueTypeRationalRange = 8,
};

// Values of the compression parameter.
enum EncoderValue : uint32_t {
    EncoderValueCompressionLZW = 2,
    EncoderValueCompressionCCITT3 = 3,
    EncoderValueCompressionCCITT4 = 4,
    EncoderValueCompressionRle = 5,
    EncoderValueCompressionNone = 6,
};

inline constexpr core::Guid EncoderCompression { 0xE09D739D, 0xCCD4, 0x44EE,
    { 0x8E, 0xBA, 0x3F, 0xBF, 0x8B, 0xE4, 0xFC, 0x58 } };

struct EncoderParameter {
    core::Guid Guid;
    uint32_t NumberOfValues = 0;
    uint32_t Type = 0; // an EncoderParameterValueType
    const void* Value = nullptr;
};

// The encoders of this layer take one parameter at most: a Count above 1 is
// refused with InvalidParameter.
struct EncoderParameters {
    uint32_t Count = 0;
    EncoderParameter Parameter[1];
};

// Writes the image (its active frame) to a file (UTF-8 path) with the encoder
// of that CLSID; params may be null. The file is written beside its name and
// renamed into place, so an existing file is replaced whole or, on failure,
// left as it was, and no partial file stays behind.
//
// PNG: 8-bit RGB, RGBA for an image with alpha, 1-bit grey for a 1-bit
// image. BMP: 24 bits per pixel (alpha is dropped), 1 with a black and white
// colour table for a 1-bit image. Both ignore parameters. TIFF: RGB
// (RGBA with unassociated alpha) or bilevel for a 1-bit image, compressed as
// EncoderCompression says (one Long value; LZW when not given); CCITT3,
// CCITT4 and Rle need a 1-bit image. Parameters of other GUIDs are ignored.
//
// InvalidParameter for a missing argument, an unknown CLSID or a parameter of
// a wrong type, count or value; ObjectBusy while the image is locked;
// OutOfMemory; Win32Error when the file cannot be written or replaced, with
// the system's reason left in errno.
GpStatus GdipSaveImageToFile(GpImage* image, const std::string& filename, const core::Guid* clsidEncoder,
    const EncoderParameters* params);

// As GdipSaveImageToFile, into a memory stream: the bytes are appended to
// stream; on failure it is left as it was.
GpStatus GdipSaveImageToStream(GpImage* image, std::vector<uint8_t>& stream, const core::Guid* clsidEncoder,
    const EncoderParameters* params);

// A new bitmap of the rectangle (rounded to whole pixels, inside the bitmap)
// in a pixel format: PixelFormat1bppIndexed reduces every pixel to black or
// white by its brightness; 24bppRGB and 32bppRGB make it opaque; 32bppARGB
// keeps it as it is. Other formats give NotImplemented.
GpStatus GdipCloneBitmapArea(float x, float y, float width, float height, PixelFormat format,
    GpBitmap* srcBitmap, GpBitmap** dstBitmap);

} // namespace platform::gdiplus
