/*
 * Turns an image file into a picture object by starting GDI+, decoding the file to a GDI+ bitmap,
 * taking a GDI handle from it and wrapping that handle. The start and stop functions share one
 * static group, so a stop ends the start kept there.
 */
#include "app/imaging/GdiPlusImageIO.h"

#include "app/imaging/GdiPlusGroup.h"
#include "app/imaging/GdipStatusCheck.h"
#include "platform/gdiplus/ImageFunctions.h"

using namespace platform::gdiplus;

namespace GdiPlusImageIO {

namespace {

GdiPlusGroup& loaderGroup()
{
    static GdiPlusGroup group;
    return group;
}

} // namespace

int32_t GdiPlusStart(uint32_t version)
{
    return loaderGroup().Start(version);
}

int32_t GdiPlusStop()
{
    return loaderGroup().Stop();
}

platform::ole::Picture PictureFromHBitmap(
    platform::gdi::HBITMAP hBitmap, int32_t pictureType, platform::ole::HPALETTE hPalette)
{
    platform::ole::PICTDESC desc;
    desc.cbSizeofstruct = 16;
    desc.picType = static_cast<uint32_t>(pictureType);
    desc.hbitmap = hBitmap;
    desc.hpal = hPalette;
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

platform::ole::Picture LoadPictureGdiPlus(const std::string& path)
{
    if (GdiPlusStart(1) != 0)
        return nullptr;
    platform::ole::Picture picture;
    GpBitmap* bitmap = nullptr;
    // GdipStatusCheck gives 0 for every status, so this branch runs even after a failed load; the
    // handle test below decides.
    if (GdipStatusCheck(GdipCreateBitmapFromFile(path, &bitmap)) == 0) {
        platform::gdi::HBITMAP handle = 0;
        // A file that gave no bitmap gives no handle, and then no picture:
        // callers test for none, not for a picture of handle 0.
        if (GdipStatusCheck(GdipCreateHBITMAPFromBitmap(bitmap, &handle, 0)) == 0 && handle != 0)
            picture = PictureFromHBitmap(handle, platform::ole::PICTYPE_BITMAP, 0);
        GdipStatusCheck(GdipDisposeImage(bitmap));
    }
    // Comes after the bitmap is disposed, because GDI+ objects must be released before shut-down.
    // The picture holds a plain GDI handle and outlives it.
    GdiPlusStop();
    return picture;
}

} // namespace GdiPlusImageIO
