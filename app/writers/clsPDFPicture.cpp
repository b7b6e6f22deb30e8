/*
 * Puts bitmaps on the page as inline images. DrawPicture gets a bitmap handle from PictureHandle,
 * which loads a file name through GDI+ and leaves the picture object in the caller's Variant, so
 * that the next call with it need not load again. The pixels are then read as 32-bit words, packed
 * into RGB or grey bytes, run-length encoded where that pays, and written between q and Q. Reading
 * and encoding come before the first write, so an error there leaves the graphics buffer as it
 * was.
 */
#include "app/writers/clsPDF.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "platform/ui/DoEvents.h"

#include <cstring>

namespace {

using platform::core::checkedLong;
using platform::core::raise;
namespace core = platform::core;
namespace gdi = platform::gdi;
namespace gdiplus = platform::gdiplus;

constexpr const char* kPictureType = "Picture";
constexpr uint8_t kEndOfData = 128;

// A picture file as a picture object owning a 32-bit DIB section.
platform::ole::Picture loadPictureFile(const std::string& path)
{
    // Declared before the image so that it is destroyed after it: GDI+ must still be running when
    // the image is released.
    const gdiplus::GdiplusSession session;
    gdiplus::GpBitmap* loaded = nullptr;
    const gdiplus::GpStatus status = gdiplus::GdipCreateBitmapFromFile(path, &loaded);
    const gdiplus::ImagePtr image(loaded);
    if (status == gdiplus::FileNotFound)
        raise(core::vbErrFileNotFound);
    if (status == gdiplus::AccessDenied)
        raise(core::vbErrPermissionDenied);
    if (status != gdiplus::Ok)
        raise(core::vbErrInvalidPicture);

    gdiplus::BitmapData data;
    if (gdiplus::GdipBitmapLockBits(
            loaded, nullptr, gdiplus::ImageLockModeRead, gdiplus::PixelFormat32bppARGB, &data)
        != gdiplus::Ok)
        raise(core::vbErrInvalidPicture);
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = static_cast<gdi::LONG>(data.Width);
    // A negative height makes row 0 the top row, the order in which the loop below copies.
    info.bmiHeader.biHeight = -static_cast<gdi::LONG>(data.Height);
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
    if (bitmap) {
        const size_t rowBytes = static_cast<size_t>(data.Width) * 4;
        // Copied row by row because the locked data's Stride may differ from the width times 4,
        // while the rows of a 32-bit section have no padding.
        for (uint32_t row = 0; row < data.Height; ++row)
            std::memcpy(static_cast<uint8_t*>(bits) + row * rowBytes,
                static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(row) * data.Stride,
                rowBytes);
    }
    // Unlocked before the check, so that a failed section does not leave the image locked.
    gdiplus::GdipBitmapUnlockBits(loaded, &data);
    if (!bitmap)
        raise(core::vbErrOutOfMemory);
    platform::ole::PICTDESC desc;
    desc.hbitmap = bitmap;
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

// The pixels of a bitmap as 0x00RRGGBB words, top row first.
std::vector<uint32_t> readPixels(gdi::HBITMAP bitmap, int32_t w, int32_t h)
{
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    const gdi::UniqueDC dc(gdi::CreateCompatibleDC(0));
    // GetDIBits returns the number of rows it copied; anything but h means the pixels are
    // incomplete.
    if (gdi::GetDIBits(
            dc.get(), bitmap, 0, static_cast<gdi::UINT>(h), pixels.data(), &info, gdi::DIB_RGB_COLORS)
        != h)
        raise(core::vbErrInvalidPicture);
    return pixels;
}

// Bytes equal to data[i] that follow it without interruption, at most 127.
size_t CountRepeats(std::string_view data, size_t i)
{
    // With the byte itself this makes runs of at most 128, the longest that one length byte can
    // state.
    size_t count = 0;
    while (count < 127 && i + 1 + count < data.size() && data[i + 1 + count] == data[i])
        ++count;
    return count;
}

} // namespace

core::Variant clsPDF::pictureVariant(const platform::ole::Picture& picture)
{
    return core::Object { std::shared_ptr<void>(picture), kPictureType };
}

std::string clsPDF::RunLengthEncode(std::string_view data)
{
    std::string out;
    out.reserve(data.size() * 128 / 127 + 2);
    // 0 to 127 means an open literal run of c + 1 bytes; above 128 the last thing written was a
    // finished repeat. "AAAB" becomes 254 A 0 B.
    int c = 128; // length byte of the open literal run; 128 = none open
    size_t p = 0; // position of that length byte
    size_t i = 0;
    while (i < data.size()) {
        const char v = data[i];
        const size_t e = 1 + CountRepeats(data, i);
        // A pair joins an open literal run, as a repeat of its own would force a new length byte
        // afterwards: "ABBC" takes 5 bytes as 3 A B B C, but 6 when split. The limit of 126 keeps
        // c at 127 or less.
        if (c < 126 && e == 2) {
            c += 2;
            out += v;
            out += v;
            i += 2;
        } else if (e >= 2) {
            if (c < 128)
                out[p] = static_cast<char>(c);
            // Runs of 2 to 128 give 255 down to 129, so the end-of-data value 128 never appears as
            // a length.
            c = 257 - static_cast<int>(e);
            out += static_cast<char>(c);
            out += v;
            i += e;
        } else if (c >= 127) {
            // A full literal run of 128 bytes gets its length now; the new run's length byte is a
            // placeholder, filled in when that run ends.
            if (c == 127)
                out[p] = 127;
            p = out.size();
            c = 0;
            out += '\0';
            out += v;
            i += 1;
        } else {
            c += 1;
            out += v;
            i += 1;
        }
    }
    // Closes a literal run still open at the end; empty input leaves c at 128 and gives empty
    // output.
    if (c < 128)
        out[p] = static_cast<char>(c);
    return out;
}

gdi::HBITMAP clsPDF::PictureHandle(core::Variant& Pic)
{
    if (Pic.holds<int32_t>())
        return static_cast<gdi::HBITMAP>(Pic.get<int32_t>());
    if (Pic.isString()) {
        const platform::ole::Picture picture = loadPictureFile(Pic.get<std::string>());
        if (!picture)
            raise(core::vbErrInvalidPicture);
        // The caller's Variant now holds the picture, which keeps the returned handle valid after
        // the local reference is gone.
        Pic = pictureVariant(picture);
    }
    if (!Pic.isObject())
        raise(424, {}, "Object required");
    const core::Object& object = Pic.get<core::Object>();
    if (!object.ptr)
        raise(core::vbErrObjectNotSet);
    // The type name is the only guard for the cast below, since the pointer itself is untyped.
    if (object.typeName != kPictureType)
        raise(438);
    return std::static_pointer_cast<platform::ole::StdPicture>(object.ptr)->Handle();
}

void clsPDF::DrawPicture(
    int32_t x, int32_t Y, int16_t Width, int16_t Height, core::Variant& Pic, bool ForceGrey)
{
    platform::ui::DoEvents();
    // The matrix scales from the origin towards the negative side, so the origin moves to the far
    // edge: x = 100 with Width -50 gives 150, and the picture covers 100 to 150 mirrored.
    if (Width < 0)
        x = checkedLong(static_cast<int64_t>(x) - Width);
    if (Height < 0)
        Y = checkedLong(static_cast<int64_t>(Y) - Height);
    const int32_t y = checkedLong(static_cast<int64_t>(this->Height()) - Y - Height);

    const gdi::HBITMAP bitmap = PictureHandle(Pic);
    gdi::BITMAP bm;
    if (gdi::GetObject(bitmap, bm) == 0)
        bm = gdi::BITMAP {};
    const int32_t w = bm.bmWidth;
    const int32_t h = bm.bmHeight;
    // Checked before anything is written: an inline image cut short would
    // break the page's content.
    if (w <= 0 || h <= 0)
        raise(core::vbErrSubscript);
    const int32_t size = checkedLong(static_cast<int64_t>(w) * h * (ForceGrey ? 1 : 3));

    std::string raw;
    raw.reserve(static_cast<size_t>(size));
    for (const uint32_t pixel : readPixels(bitmap, w, h)) {
        const uint32_t r = (pixel >> 16) & 0xFF;
        const uint32_t g = (pixel >> 8) & 0xFF;
        const uint32_t b = pixel & 0xFF;
        if (ForceGrey) {
            // The weights add up to 256 and 127 rounds, so white gives (255 * 256 + 127) >> 8 =
            // 255 and the result always fits a byte.
            raw += static_cast<char>((77 * r + 151 * g + 28 * b + 127) >> 8);
        } else {
            raw += static_cast<char>(r);
            raw += static_cast<char>(g);
            raw += static_cast<char>(b);
        }
    }
    const std::string compressed = RunLengthEncode(raw);

    FlushPendingOp();
    // GraphLine writes waiting colors and widths ahead of q, so they outlast the Q that undoes the
    // picture's matrix.
    GraphLine("q");
    GraphLine(std::to_string(Width) + " 0 0 " + std::to_string(Height) + " " + std::to_string(x) + " "
        + std::to_string(y) + " cm");
    GraphLine("BI");
    GraphLine("/W " + std::to_string(w));
    GraphLine("/H " + std::to_string(h));
    GraphLine("/BPC 8");
    GraphLine(ForceGrey ? "/CS /G" : "/CS /RGB");
    // The encoded form brings a filter entry and an end marker of its own, so a small gain is not
    // worth taking.
    if (compressed.size() + 6 < raw.size()) {
        GraphLine("/F /RL");
        GraphLine("ID " + compressed + static_cast<char>(kEndOfData));
    } else {
        GraphLine("ID " + raw);
    }
    GraphLine("EI");
    GraphLine("Q");
}
