/*
 * Saves pictures as PNG or TIFF through GDI+. A picture's handle first becomes a GDI+ bitmap, then
 * the encoder is looked up by MIME type and the file is written. Inner steps hand back a plain
 * status, and the two picture-level functions turn it into true or false with an optional reason.
 * Where the system caused the failure, that reason travels in errno, so nothing may disturb errno
 * between the save and the point where it is read.
 */
#include "app/writers/ModTiff.h"

#include "app/writers/ModSaveFiles.h"
#include "platform/core/VbError.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "platform/ui/MsgBox.h"

#include <cerrno>

namespace gp = platform::gdiplus;

namespace ModTiff {

namespace {

// The compression as the encoder's one parameter.
struct CompressionParameter {
    explicit CompressionParameter(int32_t compression)
        : value(uint32_t(compression))
    {
        block.Count = 1;
        block.Parameter[0].Guid = gp::EncoderCompression;
        block.Parameter[0].NumberOfValues = 1;
        block.Parameter[0].Type = gp::EncoderParameterValueTypeLong;
        // GDI+ takes the setting by address, so this object has to outlive the save call that uses
        // its block.
        block.Parameter[0].Value = &value;
    }
    // A copied block would still point at the value inside the original object.
    CompressionParameter(const CompressionParameter&) = delete;

    uint32_t value;
    gp::EncoderParameters block;
};

// A GDI+ bitmap of the picture's bitmap handle; null and the status on failure.
gp::ImagePtr bitmapOf(const platform::ole::Picture& picture, SaveFailure* failure)
{
    if (!picture)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    gp::GpBitmap* bitmap = nullptr;
    const gp::GpStatus status = gp::GdipCreateBitmapFromHBITMAP(picture->Handle(), 0, &bitmap);
    if (status != gp::Ok && failure)
        *failure = { status, 0 };
    // A failed call yields an empty pointer, so there is nothing to dispose of and callers can
    // test the result directly.
    return gp::ImagePtr(status == gp::Ok ? bitmap : nullptr);
}

bool encoderFor(const std::string& mimeType, platform::core::Guid& clsid, bool tellMissing)
{
    if (ModSaveFiles::EncoderClsidByMime(mimeType, clsid))
        return true;
    if (tellMissing)
        platform::ui::MsgBox(
            "Konnte keinen passenden Encoder ermitteln.", platform::ui::vbOKOnly, "Encoder Error");
    return false;
}

bool succeeded(int32_t status, SaveFailure* failure)
{
    // errno means something only for a Win32Error, so other statuses store 0 rather than a
    // leftover value.
    if (status != 0 && failure)
        *failure = { status, status == gp::Win32Error ? errno : 0 };
    return status == 0;
}

} // namespace

int32_t SaveBitmapByMime(gp::GpBitmap* bitmap, const std::string& path, const std::string& mimeType,
    const gp::EncoderParameters* params, bool tellMissing)
{
    platform::core::Guid clsid;
    if (!encoderFor(mimeType, clsid, tellMissing))
        return kNoEncoder;
    return gp::GdipSaveImageToFile(bitmap, path, &clsid, params);
}

bool SavePngPicture(const platform::ole::Picture& picture, const std::string& path, SaveFailure* failure)
{
    const gp::ImagePtr bitmap = bitmapOf(picture, failure);
    // With no bitmap the save is skipped, and failure keeps the reason that bitmapOf wrote.
    return bitmap && succeeded(SaveBitmapByMime(bitmap.get(), path, "image/png", nullptr, true), failure);
}

bool SaveTiffPicture(
    const platform::ole::Picture& picture, const std::string& path, int32_t compression, SaveFailure* failure)
{
    const gp::ImagePtr bitmap = bitmapOf(picture, failure);
    if (!bitmap)
        return false;
    // The CCITT compressions encode two-level images only, so anything but LZW and none takes the
    // 1-bit route.
    const bool keepColours
        = compression == gp::EncoderValueCompressionLZW || compression == gp::EncoderValueCompressionNone;
    return succeeded(keepColours ? SaveTiffAsIs(path, bitmap.get(), compression)
                                 : SaveTiff1Bpp(path, bitmap.get(), compression),
        failure);
}

int32_t SaveTiffAsIs(const std::string& path, gp::GpBitmap* bitmap, int32_t compression)
{
    const CompressionParameter parameter(compression);
    return SaveBitmapByMime(bitmap, path, "image/tiff", &parameter.block, true);
}

int32_t SaveTiff1Bpp(const std::string& path, gp::GpBitmap* bitmap, int32_t compression)
{
    platform::core::Guid clsid;
    // Looked up before the conversion, so a missing encoder is told without making a copy first.
    if (!encoderFor("image/tiff", clsid, true))
        return kNoEncoder;
    const CompressionParameter parameter(compression);
    float width = 0, height = 0;
    // The returns up to the clone own nothing yet; the bitmap belongs to the caller.
    if (const gp::GpStatus status = gp::GdipGetImageDimension(bitmap, &width, &height); status != gp::Ok)
        return status;
    gp::GpBitmap* clone = nullptr;
    if (const gp::GpStatus status
        = gp::GdipCloneBitmapArea(0, 0, width, height, gp::PixelFormat1bppIndexed, bitmap, &clone);
        status != gp::Ok)
        return status;
    const gp::GpStatus status = gp::GdipSaveImageToFile(clone, path, &clsid, &parameter.block);
    const int systemError = errno; // the reason of a Win32Error, kept past the disposal
    gp::GdipDisposeImage(clone);
    // The caller's check reads errno after this function has returned, so the value from the save
    // is put back.
    errno = systemError;
    return status;
}

} // namespace ModTiff
