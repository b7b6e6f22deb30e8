#pragma once

#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/ImageEncoders.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// PNG and TIFF files through the GDI+ encoders. GDI+ must be running: these
// routines neither start nor stop it. The file is replaced whole or, on
// failure, left as it was.
namespace ModTiff {

// Status of a save that found no encoder for its MIME type.
inline constexpr int32_t kNoEncoder = 9;

// Why a save did not happen: kNoEncoder, or the GDI+ status of the failed
// step, with the system's error (errno) for a Win32Error.
struct SaveFailure {
    int32_t status = 0;
    int systemError = 0;
};

// One save of a GDI+ bitmap with the first encoder of the MIME type: 0,
// kNoEncoder (after the message "Konnte keinen passenden Encoder
// ermitteln." titled "Encoder Error", when tellMissing), or the status of the
// save.
int32_t SaveBitmapByMime(platform::gdiplus::GpBitmap* bitmap, const std::string& path,
    const std::string& mimeType, const platform::gdiplus::EncoderParameters* params, bool tellMissing);

// The picture's bitmap as a PNG file without encoder parameters; true when
// saved. No picture object raises 91; a bitmap that GDI+ cannot take, a
// missing encoder (with its message) and a failed save give false and, when
// asked, the reason.
bool SavePngPicture(
    const platform::ole::Picture& picture, const std::string& path, SaveFailure* failure = nullptr);

// The same as a TIFF file with a compression of GDI+ (2 LZW, 3 CCITT group 3,
// 4 CCITT group 4, 5 run-length, 6 none): 2 and 6 keep the colours, the
// others first reduce the picture to black and white.
bool SaveTiffPicture(const platform::ole::Picture& picture, const std::string& path, int32_t compression,
    SaveFailure* failure = nullptr);

// 0 saved, kNoEncoder, else the GDI+ status of the failed step.
int32_t SaveTiffAsIs(const std::string& path, platform::gdiplus::GpBitmap* bitmap, int32_t compression);
// The same through a 1-bit copy of the whole bitmap.
int32_t SaveTiff1Bpp(const std::string& path, platform::gdiplus::GpBitmap* bitmap, int32_t compression);

} // namespace ModTiff
