#pragma once

#include "picta/codecs/modParsers.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/DataObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace platform::gdiplus {
class ArgbSurface;
}

namespace picta {

// The value of ImageType.
enum eImageFormatUC : int32_t {
    img_Error = -1,
    img_None = 0,
    img_Bitmap = 1,
    img_WMF = 2,
    img_Icon = 3,
    img_EMF = 4,
    img_Cursor = 5,
    img_BmpARGB = 6,
    img_BmpPARGB = 7,
    img_IconARGB = 8,
    img_GIF = 9,
    img_PNG = 10,
    img_PNGicon = 11,
    img_CursorARGB = 12,
    img_CheckerBoard = 64,
};

// Bits of the capability flags.
enum PictaCapability : uint32_t {
    capAlphaBlendFriendly = 1,
    capGdiplusEnabled = 2,
    capSystemAlphaBlend = 8,
    capNoHalftone = 16,
    capNoGdiplus = 32,
};

// A resource index or section: a number or a name.
using ResourceId = std::variant<int32_t, std::string>;

// Where LoadPicture_Resource takes its bytes and pictures from.
class ResourceAccessor {
public:
    virtual ~ResourceAccessor() = default;
    // The bytes of a custom resource; empty when there is none.
    virtual ByteArray LoadResData(const ResourceId& index, const std::string& section) = 0;
    // A picture resource (type 0 bitmap, 1 icon, 2 cursor); none when missing.
    virtual platform::ole::Picture LoadResPicture(const ResourceId& index, int16_t type) = 0;
};

// The library's own resources: the toolbox bitmap 30000 (16 x 15, 24 bits).
ResourceAccessor& PictaResources();
inline constexpr int32_t kToolboxBitmap = 30000;

// A work copy of pixels in the store's format: width * 4 bytes a row, rows
// bottom-up. Empty (no bytes) when it holds nothing.
struct PixelArray {
    int32_t width = 0;
    int32_t rows = 0;
    ByteArray bytes;

    bool empty() const { return bytes.empty(); }
    void resize(int32_t w, int32_t h)
    {
        width = w;
        rows = h;
        bytes.assign(size_t(w) * size_t(h) * 4, 0);
    }
    void clear() { *this = PixelArray(); }
};

// One 32-bit premultiplied-alpha DIB section: bytes B, G, R, A, rows
// bottom-up, Width * 4 bytes a row. Every public coordinate counts y from the
// top row. Operations report failure by their result and never throw.
class c32bppDIB {
public:
    using HBITMAP = platform::gdi::HBITMAP;
    using HDC = platform::gdi::HDC;

    c32bppDIB();
    ~c32bppDIB();
    c32bppDIB(const c32bppDIB&) = delete;
    c32bppDIB& operator=(const c32bppDIB&) = delete;

    bool LoadPicture_File(const std::string& FileName, int32_t iconCx = 0, int32_t iconCy = 0,
        bool SaveFormat = false, int32_t iconBitDepth = 0);
    // streamStart and streamLength count from the array's first byte; a start
    // or length outside the array is refused.
    bool LoadPicture_Stream(std::span<const uint8_t> inStream, int32_t iconCx = 0, int32_t iconCy = 0,
        int32_t streamStart = 0, int32_t streamLength = 0, bool SaveFormat = false, int32_t iconBitDepth = 0);
    // ResourceHost null: the library's own resources.
    bool LoadPicture_Resource(const ResourceId& ResIndex, const ResourceId& ResSection,
        ResourceAccessor* ResourceHost = nullptr, int32_t iconCx = 0, int32_t iconCy = 0,
        int32_t streamStart = 0, int32_t streamLength = 0, int32_t iconBitDepth = 0);
    bool LoadPicture_StdPicture(const platform::ole::Picture& Picture);
    bool LoadPicture_ByHandle(platform::gdi::HGDIOBJ Handle);
    bool LoadPicture_ClipBoard();
    bool LoadPicture_FromOrignalFormat(int32_t iconCx = 0, int32_t iconCy = 0, int32_t iconBitDepth = 0);

    // 0x00BBGGRR, or -1 outside the picture (AlphaValue 0).
    int32_t GetPixel(int32_t x, int32_t y, int32_t& AlphaValue, bool asPreMultiplied = true) const;
    // A window of the picture. as2dArray keeps the same bytes: a two-
    // dimensional array indexed (column byte, row) lies in memory row by row.
    bool GetDIBbits(ByteArray& outStream, bool as2dArray = false, bool asBGRformat = true,
        bool as32bpp = true, bool asWordAligned = false, bool asBottomUp = true, int32_t x = 0, int32_t y = 0,
        int32_t Width = 0, int32_t Height = 0, bool asPreMultiplied = true) const;
    bool SetDIBbits(std::span<const uint8_t> inStream, bool isBGRformat = true, bool is32bpp = true,
        bool isWordAligned = false, bool isBottomUp = true, int32_t dstX = 0, int32_t dstY = 0,
        int32_t dstWidth = 0, int32_t dstHeight = 0);

    // cDIBclass null: a new store is made into it. A negative size mirrors
    // the whole picture along that axis into the target size.
    void CopyImageTo(std::shared_ptr<c32bppDIB>& cDIBclass, int32_t newWidth = 0, int32_t newHeight = 0,
        bool CopyOriginalFormat = false);
    bool GetOrginalFormat(ByteArray& outStream) const;

    bool Alpha() const { return alpha_; }
    bool HighQualityInterpolation() const { return highQuality_; }
    void HighQualityInterpolation(bool value) { highQuality_ = value; }
    int32_t ImageType() const { return imageType_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint8_t* BitsPointer() const { return bits_; }
    int32_t scanWidth() const { return width_ * 4; }
    HBITMAP Handle() const { return handle_; }
    // The pixel memory, Height * scanWidth bytes; empty without a section.
    std::span<uint8_t> Pixels() const;

    HDC LoadDIBinDC(bool bLoad);
    bool ManageOwnDC() const { return manageOwnDC_; }
    void ManageOwnDC(bool bManage);

    bool isAlphaBlendFriendly() const { return (flags_ & capAlphaBlendFriendly) != 0; }
    void isAlphaBlendFriendly(bool enabled);
    bool isGDIplusEnabled() const { return (flags_ & capGdiplusEnabled) != 0; }
    void isGDIplusEnabled(bool enabled);
    bool isZlibEnabled() const;

    bool InitializeDIB(int32_t Width, int32_t Height);
    void DestroyDIB();
    void EraseDIB();

    // A BMP file: 32 bits with alpha, else 24.
    bool SaveToStream(ByteArray& outStream) const;
    bool SaveToStream_PNG(ByteArray& outStream) const;
    // Rows of width, height, bit depth, colour figure; the count.
    int32_t SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray) const;

    // Draws onto destinationDC, or into destHostDIB when given. Sizes of 0
    // are the picture's; a negative size mirrors; Opacity is a percentage
    // (below 1 draws nothing and succeeds); grayScale -1 none or a row of
    // the grey-scale table; LightAdjustment a percentage -100..100; Angle in
    // degrees, clockwise.
    bool Render(HDC destinationDC, int32_t destX = 0, int32_t destY = 0, int32_t destWidth = 0,
        int32_t destHeight = 0, int32_t SrcX = 0, int32_t SrcY = 0, int32_t srcWidth = 0,
        int32_t srcHeight = 0, int32_t Opacity = 100, bool Blend = true, bool SetHalfTone = false,
        c32bppDIB* destHostDIB = nullptr, int32_t grayScale = -1, float LightAdjustment = 0, float Angle = 0,
        bool CenterOnDestXY = false);

    // The picture's alpha blurred over a box of 2 * blurDepth + 1 (0..10)
    // pixels in Color (0x00BBGGRR), 2 * blurDepth larger; none without a picture.
    std::shared_ptr<c32bppDIB> CreateDropShadow(int32_t blurDepth, int32_t Color) const;
    bool RenderDropShadow_JIT(
        HDC hDC, int32_t x, int32_t y, int32_t blurDepth, int32_t Color, int32_t Opacity);
    // False for a CheckerSize below 1.
    bool CreateCheckerBoard(int32_t CheckerSize, int32_t FirstColor, int32_t SecondColor);
    bool MakeImageInverse();
    bool MakeTransparent(int32_t TransparentColor, bool Revert = false);
    bool MirrorImage(bool MirrorAxisX, bool MirrorAxisY);
    // Style 0 bounding, 1 enclosed, 2 shaped; the caller owns the region.
    platform::gdi::HRGN CreateRegion(int32_t Style, int32_t xOffset = 0, int32_t yOffset = 0) const;

    // Replaces the drop's file list by the local files of its file-drop data.
    bool GetDroppedFileNames(platform::ui::DataObject* OLEDragDrop_DataObject) const;
    // The clipboard's file list into ListOfFiles; the count.
    int32_t GetPastedFileNames(std::vector<std::string>& ListOfFiles) const;

    uint32_t gdiToken() const { return gdiToken_; }
    void gdiToken(uint32_t token) { gdiToken_ = token; }

    // The capability flags (PictaCapability bits).
    uint32_t capabilityFlags() const { return flags_; }

    // Where this store and the readers that fill it look for zlib.
    const std::vector<std::string>& zlibNames() const { return zlibNames_; }
    void zlibNames(std::vector<std::string> names) { zlibNames_ = std::move(names); }

    // Internal to the library.
    bool isSelectedInDC() const { return previousBitmap_ != 0; }
    void SetAlpha(bool value) { alpha_ = value; }
    void SetImageType(int32_t value) { imageType_ = value; }
    void SetOriginalBytes(std::span<const uint8_t> bytes) { original_.assign(bytes.begin(), bytes.end()); }
    // Makes the bitmap of a picture that no one else holds the store's own
    // memory instead of copying it, when it is laid out as the store's is (32
    // bits, bottom-up rows without gaps). Takes the picture then; false, with
    // the store empty and the picture left, for any other.
    bool AdoptPictureSection(platform::ole::Picture& picture);
    // Makes straight ARGB pixels (rows top-down, as GDI+ hands them over) the
    // store's own memory, premultiplied and turned where they lie: what
    // drawing them into a new store gives, without a second copy. False, with
    // the store empty, when no store of that size may be made.
    bool AdoptArgbPixels(platform::gdiplus::ArgbSurface& pixels);
    bool LoadImageData(modParsers::FileHandle FileHandle, const std::string& FileName, ByteArray& inStream,
        int32_t iconCx, int32_t iconCy, int32_t streamStart, int32_t streamLength, bool SaveFormat,
        int32_t iconBitDepth);
    bool RenderRotated(HDC destinationDC, float Angle, int32_t destX, int32_t destY, int32_t destWidth,
        int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight, int32_t Opacity,
        c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment);
    // Resamples the source rectangle (of inputArray when it holds pixels)
    // into outputStore, or into outputArray at the visible part of the
    // destination size; destWidth and destHeight become the size made.
    bool ScaleImage(HDC destinationDC, PixelArray& outputArray, PixelArray& inputArray,
        c32bppDIB* outputStore, int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight,
        int32_t destX, int32_t destY, int32_t& destWidth, int32_t& destHeight, float& LightAdjustment) const;
    // opacity 0..255; sourceArray, when it holds pixels, is exactly the area to draw.
    bool BlendToDestination(HDC destinationDC, PixelArray& sourceArray, int32_t SrcX, int32_t SrcY,
        int32_t destX, int32_t destY, int32_t width, int32_t height, int32_t opacity, c32bppDIB* destHostDIB,
        int32_t grayScale, float LightAdjustment) const;
    bool MirrorCopy(int32_t& SrcX, int32_t& SrcY, int32_t srcWidth, int32_t srcHeight, int32_t& destWidth,
        int32_t& destHeight, PixelArray& outputArray, c32bppDIB* outputStore, float& LightAdjustment) const;
    // With store: array becomes an adjusted copy of its pixels; without: the
    // array is adjusted in place.
    static void AdjustLightness(const c32bppDIB* store, float LightAdjustment, PixelArray& array);

private:
    void useSection(platform::gdi::HBITMAP section, void* bits, int32_t width, int32_t height);
    bool highQuality_ = false;
    HBITMAP handle_ = 0;
    uint8_t* bits_ = nullptr;
    int32_t height_ = 0;
    int32_t width_ = 0;
    HDC dc_ = 0;
    platform::gdi::HGDIOBJ previousBitmap_ = 0;
    uint32_t flags_ = 0;
    int32_t imageType_ = img_None;
    bool manageOwnDC_ = false;
    bool alpha_ = false;
    uint32_t gdiToken_ = 0;
    ByteArray original_;
    // The picture whose bitmap the store uses as its own: it deletes the handle.
    platform::ole::Picture sectionOwner_;
    std::vector<std::string> zlibNames_;
};

} // namespace picta
