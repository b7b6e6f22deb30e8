#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform::ole {

// Picture kinds of PICTDESC and StdPicture::Type.
enum PictureType : int16_t {
    PICTYPE_UNINITIALIZED = -1,
    PICTYPE_NONE = 0,
    PICTYPE_BITMAP = 1,
    PICTYPE_METAFILE = 2,
    PICTYPE_ICON = 3,
    PICTYPE_ENHMETAFILE = 4,
};

using HPALETTE = std::uint32_t;

// What a picture object is made from. Callers give its size as 16 or as 20
// (the size of the description's largest kind); neither is checked.
struct PICTDESC {
    std::uint32_t cbSizeofstruct = 16;
    std::uint32_t picType = PICTYPE_BITMAP;
    gdi::HBITMAP hbitmap = 0; // for PICTYPE_ICON the icon handle (the description's union)
    HPALETTE hpal = 0;
};

// The standard picture object: a bitmap or icon handle with its size. A
// picture made with ownership deletes its handle when the last reference goes.
// Metafile kinds exist only as subclasses that draw themselves.
class StdPicture {
public:
    StdPicture(gdi::HBITMAP bitmap, HPALETTE palette, bool own);
    virtual ~StdPicture();
    StdPicture(const StdPicture&) = delete;
    StdPicture& operator=(const StdPicture&) = delete;

    // The bitmap handle (the default property); 0 stands for no picture.
    gdi::HBITMAP Handle() const { return handle_; }
    HPALETTE hPal() const { return palette_; }
    int16_t Type() const { return type_; }
    // Size in HIMETRIC (0.01 mm), from the size in pixels at 96 dots per inch.
    int32_t Width() const { return pixelsToHimetric(pixelWidth_); }
    int32_t Height() const { return pixelsToHimetric(pixelHeight_); }

    // The bitmap's size in pixels, as it was when the picture was made.
    int32_t pixelWidth() const { return pixelWidth_; }
    int32_t pixelHeight() const { return pixelHeight_; }

    // Drawn with its alpha, as an icon is: a picture of a file with
    // transparency, which LoadPicture marks. Every other bitmap, a capture
    // too, is copied as it stands.
    bool Transparent() const { return transparent_; }
    void Transparent(bool value) { transparent_ = value; }

    // Draws the source rectangle (HIMETRIC, y counting up from the picture's
    // bottom edge: source origin at the picture's Height with a negative
    // source height is the picture upright) into the destination rectangle
    // (pixels of hdc). False when nothing could be drawn.
    virtual bool Render(gdi::HDC hdc, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc,
        int32_t ySrc, int32_t cxSrc, int32_t cySrc) const;

    // pixels * 2540 / 96, rounded to the nearest integer, halves away from 0.
    static int32_t pixelsToHimetric(int32_t pixels);
    // The inverse, rounded the same way.
    static int32_t himetricToPixels(int32_t himetric);

protected:
    // A picture of another kind: an icon (handle an HICON), or a metafile
    // kind of a subclass (handle its own, not deleted here).
    StdPicture(int16_t type, gdi::HGDIOBJ handle, bool own, int32_t pixelWidth, int32_t pixelHeight);

private:
    int16_t type_ = PICTYPE_BITMAP;
    gdi::HBITMAP handle_;
    HPALETTE palette_;
    bool own_;
    int32_t pixelWidth_ = 0;
    int32_t pixelHeight_ = 0;
    bool transparent_ = false;
};

// A picture as picture properties hold it: shared by reference; null is
// "Nothing".
using Picture = std::shared_ptr<StdPicture>;

// Whether a picture property holds a picture: a picture whose handle is 0
// counts as none.
inline bool hasPicture(const Picture& p)
{
    return p && p->Handle() != 0;
}

// The system's picture factory: a picture object of a bitmap or icon
// description, or none for another kind.
Picture OleCreatePictureIndirect(const PICTDESC& desc, bool fOwn);

// The system's picture loader: a picture that owns its handle, read from
// bytes in memory: a bitmap of a BMP file (every depth, RLE, bit fields) or a
// JPEG, as a 32-bit section whose fourth bytes are 0 (bitmaps carry no
// alpha); an icon picture of an ICO file, a cursor picture with its hot
// spot of a CUR file; the first image of a GIF as
// an 8-bit bottom-up section of its colour indices with the file's colour
// table. None for anything else (PNG and TIFF among them) and for damaged data.
Picture OleLoadPicture(std::span<const uint8_t> bytes);

} // namespace platform::ole
