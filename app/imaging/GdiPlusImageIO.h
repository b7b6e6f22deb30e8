#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The GDI+ picture loader: any file GDI+ reads (PNG, TIFF, ICO, GIF, JPEG,
// BMP) as a picture object. It starts GDI+ for each load and shuts it down.
namespace GdiPlusImageIO {

int32_t GdiPlusStart(uint32_t version);
int32_t GdiPlusStop();

// A picture that owns the bitmap, or none when the picture cannot be made.
platform::ole::Picture PictureFromHBitmap(
    platform::gdi::HBITMAP hBitmap, int32_t pictureType, platform::ole::HPALETTE hPalette);

// The file as a bitmap picture; none when GDI+ cannot start or the file gives
// no bitmap.
platform::ole::Picture LoadPictureGdiPlus(const std::string& path);

} // namespace GdiPlusImageIO
