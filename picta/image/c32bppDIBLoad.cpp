/*
 * Fills the store with a picture taken from a file, a byte range, a resource, a picture object or
 * a bare handle. File and stream loads meet in LoadImageData, which tries one parser after another
 * and judges success by whether the store has a bitmap handle at the end. Picture objects and
 * handles skip that chain and go straight to the icon or bitmap parser. The old picture is dropped
 * before parsing starts, so a failed parse doesn't bring it back, while a stream refused for its
 * size or range leaves it in place.
 */
#include "picta/codecs/cBMPparser.h"
#include "picta/codecs/cGIFparser.h"
#include "picta/codecs/cICOparser.h"
#include "picta/codecs/cPNGparser.h"
#include "picta/image/c32bppDIB.h"
#include "picta/image/cGDIPlus.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiRaii.h"

namespace picta {

namespace gdi = platform::gdi;

namespace {

// Files and streams of this size or smaller hold no picture any reader reads.
constexpr int64_t kTooSmall = 56;

class FileCloser {
public:
    explicit FileCloser(modParsers::FileHandle handle)
        : handle_(handle)
    {
    }
    ~FileCloser() { modParsers::CloseFileUni(handle_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    modParsers::FileHandle handle_;
};

} // namespace

bool c32bppDIB::LoadPicture_File(
    const std::string& FileName, int32_t iconCx, int32_t iconCy, bool SaveFormat, int32_t iconBitDepth)
{
    const modParsers::FileHandle file = modParsers::OpenFileUni(
        FileName, true, (flags_ & capSystemAlphaBlend) && !(flags_ & capNoHalftone));
    if (file == modParsers::INVALID_HANDLE_VALUE)
        return false;
    // Declared right after the handle check, so each later return closes the file, and only after
    // LoadImageData has finished reading from it.
    FileCloser closer(file);
    if (modParsers::FileSizeUni(file) <= kTooSmall)
        return false;
    // Stays empty if the PNG parser takes the file by its handle; otherwise LoadImageData reads
    // the whole file into it.
    ByteArray none;
    return LoadImageData(file, FileName, none, iconCx, iconCy, 0, 0, SaveFormat, iconBitDepth);
}

bool c32bppDIB::LoadPicture_Stream(std::span<const uint8_t> inStream, int32_t iconCx, int32_t iconCy,
    int32_t streamStart, int32_t streamLength, bool SaveFormat, int32_t iconBitDepth)
{
    if (inStream.empty())
        return false;
    const int64_t size = int64_t(inStream.size());
    if (streamStart < 0)
        streamStart = 0;
    if (streamStart >= size)
        return false;
    // A length of 0 asks for the rest: start 200 in a stream of 1000 bytes gives 800. The sum
    // below is 64-bit, so a start and a length near the int32 limit can't wrap past the range
    // test.
    const int64_t length = streamLength == 0 ? size - streamStart : streamLength;
    if (length < 0 || streamStart + length > size || length <= kTooSmall)
        return false;
    // The readers see the range alone, so it is what a kept copy holds.
    ByteArray range(inStream.begin() + streamStart, inStream.begin() + streamStart + length);
    return LoadImageData(modParsers::INVALID_HANDLE_VALUE, {}, range, iconCx, iconCy, 0, int32_t(length),
        SaveFormat, iconBitDepth);
}

// A valid FileHandle makes the file the source, otherwise inStream is. inStream is also a work
// buffer: it may come back holding the whole file or a PNG made from the picture.
bool c32bppDIB::LoadImageData(modParsers::FileHandle FileHandle, const std::string& FileName,
    ByteArray& inStream, int32_t iconCx, int32_t iconCy, int32_t streamStart, int32_t streamLength,
    bool SaveFormat, int32_t iconBitDepth)
{
    DestroyDIB();
    iconCx = std::max(iconCx, 0);
    iconCy = std::max(iconCy, 0);
    if (iconBitDepth < 0 || iconBitDepth > 32)
        iconBitDepth = 32;
    const bool fromFile = FileHandle != modParsers::INVALID_HANDLE_VALUE;
    // PNG goes first because its parser can work from the file handle, which spares reading the
    // file into memory here.
    bool done = fromFile ? cPNGparser().LoadFile(FileHandle, FileName, *this, gdiToken_)
                         : cPNGparser().LoadStream(inStream, *this, streamStart, streamLength, gdiToken_);
    if (!done) {
        // The remaining parsers take bytes only, so the file is read once for all of them and the
        // range is set to cover it.
        if (fromFile) {
            if (!modParsers::ReadWholeFile(FileHandle, inStream))
                return false;
            streamStart = 0;
            streamLength = int32_t(inStream.size());
        }
        done = cGIFparser().LoadStream(inStream, *this, streamStart, streamLength);
        if (!done)
            done = cICOparser().LoadStream(
                inStream, iconCx, iconCy, this, streamStart, streamLength, iconBitDepth, gdiToken_);
        // The result is dropped because the handle_ tests below decide whether the load worked.
        if (!done)
            cBMPparser().LoadStream(inStream, *this, streamStart, streamLength);
    }
    std::string file = fromFile ? FileName : std::string();
    // Last resort for formats that the parsers refused. If a copy is to be kept, a PNG of the
    // loaded pixels replaces the source bytes; if that encoding fails, the source bytes are kept.
    if (!handle_ && isGDIplusEnabled()) {
        cGDIPlus bridge;
        if (bridge.LoadGdiplusImage(file, inStream, *this, gdiToken_) && SaveFormat) {
            ByteArray png;
            if (bridge.SaveToPNG({}, png, *this, gdiToken_)) {
                inStream = std::move(png);
                file.clear();
            }
        }
    }
    if (!handle_)
        return false;
    if (!SaveFormat)
        return true;
    // A file name with no bytes means the PNG parser read the file itself, so it is read again for
    // the copy. If that read fails, the load still counts and just has no kept copy.
    if (!inStream.empty() || file.empty())
        original_ = inStream;
    else if (!modParsers::ReadWholeFile(FileHandle, original_))
        original_.clear();
    return true;
}

bool c32bppDIB::LoadPicture_Resource(const ResourceId& ResIndex, const ResourceId& ResSection,
    ResourceAccessor* ResourceHost, int32_t iconCx, int32_t iconCy, int32_t streamStart, int32_t streamLength,
    int32_t iconBitDepth)
{
    ResourceAccessor& accessor = ResourceHost ? *ResourceHost : PictaResources();
    // A section given as text selects raw bytes, which go through the stream loader without a kept
    // copy; a number selects a ready picture of that type.
    if (const auto* section = std::get_if<std::string>(&ResSection)) {
        const ByteArray bytes = accessor.LoadResData(ResIndex, *section);
        LoadPicture_Stream(bytes, iconCx, iconCy, streamStart, streamLength, false, iconBitDepth);
    } else {
        LoadPicture_StdPicture(accessor.LoadResPicture(ResIndex, int16_t(std::get<int32_t>(ResSection))));
    }
    return handle_ != 0;
}

bool c32bppDIB::LoadPicture_StdPicture(const platform::ole::Picture& Picture)
{
    DestroyDIB();
    if (!Picture)
        return false;
    switch (Picture->Type()) {
    case platform::ole::PICTYPE_NONE:
    case platform::ole::PICTYPE_UNINITIALIZED:
        break;
    case platform::ole::PICTYPE_ICON:
        cICOparser().ConvertstdPicTo32bpp(Picture->Handle(), *this);
        break;
    case platform::ole::PICTYPE_BITMAP:
        cBMPparser().ConvertstdPicTo32bpp(nullptr, Picture->Handle(), *this, 0);
        break;
    default:
        // The picture object itself is passed here, with a handle of 0, where the cases above pass
        // a handle.
        cBMPparser().ConvertstdPicTo32bpp(Picture, 0, *this, 0);
        break;
    }
    return handle_ != 0;
}

bool c32bppDIB::LoadPicture_ByHandle(platform::gdi::HGDIOBJ Handle)
{
    DestroyDIB();
    if (!Handle)
        return false;
    // The layer has no metafile handles, so only bitmaps and icons arrive.
    if (gdi::GetObjectType(Handle) == gdi::OBJ_BITMAP)
        return cBMPparser().ConvertstdPicTo32bpp(nullptr, Handle, *this, 0);
    // This call doubles as the type test: a handle that is neither a bitmap nor an icon fails
    // here.
    gdi::ICONINFO info;
    if (!gdi::GetIconInfo(Handle, &info))
        return false;
    // GetIconInfo hands out copies of the icon's bitmaps; the parser reads the icon.
    const gdi::UniqueGdiObject color(info.hbmColor), mask(info.hbmMask);
    return cICOparser().ConvertstdPicTo32bpp(Handle, *this);
}

bool c32bppDIB::LoadPicture_FromOrignalFormat(int32_t iconCx, int32_t iconCy, int32_t iconBitDepth)
{
    // Start 0 and length 0 select the whole kept copy, and SaveFormat is true so that the reload
    // keeps it again. With nothing kept, the stream loader returns false before it drops the
    // current picture.
    const ByteArray copy = original_;
    return LoadPicture_Stream(copy, iconCx, iconCy, 0, 0, true, iconBitDepth);
}

namespace {

// The toolbox bitmap: a framed landscape, 16 x 15, 24 bits.
platform::ole::Picture toolboxBitmap()
{
    constexpr int w = 16, h = 15;
    gdi::BITMAPINFOHEADER header;
    header.biWidth = w;
    header.biHeight = h;
    header.biBitCount = 24;
    void* memory = nullptr;
    const gdi::HBITMAP section = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &memory);
    if (!section)
        return nullptr;
    auto* bits = static_cast<uint8_t*>(memory);
    const int stride = int(modParsers::ScanWidthFor(24, w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The first matching test wins, so the frame covers the hill and the hill the sun. The
            // hill starts at row 8 in columns 6 to 9 and at row 11 in columns 1 and 14.
            gdi::COLORREF c = gdi::RGB(128, 192, 255); // sky
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                c = gdi::RGB(64, 64, 64);
            else if (y > 10 - (x < 8 ? x / 2 : (15 - x) / 2))
                c = gdi::RGB(0, 160, 64); // hill
            else if (x >= 10 && x <= 12 && y >= 2 && y <= 4)
                c = gdi::RGB(255, 224, 0); // sun
            // A positive biHeight makes the rows bottom-up, so y = 0 goes to the last row in
            // memory, at offset 14 * 48 = 672.
            uint8_t* p = bits + (h - 1 - y) * stride + x * 3;
            p[0] = gdi::GetBValue(c);
            p[1] = gdi::GetGValue(c);
            p[2] = gdi::GetRValue(c);
        }
    }
    return platform::ole::OleCreatePictureIndirect({ 16, platform::ole::PICTYPE_BITMAP, section, 0 }, true);
}

// Knows a single picture, asked for by number with type 0. Other requests get null or no bytes,
// which the loaders above treat as a failed load.
class OwnResources : public ResourceAccessor {
public:
    ByteArray LoadResData(const ResourceId&, const std::string&) override { return {}; }
    platform::ole::Picture LoadResPicture(const ResourceId& index, int16_t type) override
    {
        const auto* number = std::get_if<int32_t>(&index);
        if (type != 0 || !number || *number != kToolboxBitmap)
            return nullptr;
        return toolboxBitmap();
    }
};

} // namespace

ResourceAccessor& PictaResources()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static OwnResources resources;
    return resources;
}

} // namespace picta
