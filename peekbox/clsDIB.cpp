/*
 * Wraps a DIB section that stays selected into a memory device context of its own, so the same
 * pixels can be drawn on through GDI and read directly through m_lpBits. Every way in, whether
 * file, resource, picture or clipboard, ends in Create or adopt, which set the header, the handles
 * and the pixel pointer together. Drawing, saving and copying then work from those members and do
 * nothing while no section is held. Destroy returns the object to its empty state and comes before
 * any new content, so an object can be reused.
 */
#include "peekbox/clsDIB.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/Convert.h"
#include "platform/core/FileBytes.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ModuleResources.h"
#include "platform/gdi/PackedDib.h"
#include "platform/ui/Clipboard.h"

#include <cstring>
#include <filesystem>
#include <optional>

namespace gdi = platform::gdi;
namespace core = platform::core;
namespace clipboard = platform::ui::clipboard;

namespace {

constexpr std::size_t kHeaderBytes = sizeof(gdi::BITMAPINFOHEADER);
// Size of the file header that Save fills byte by byte; an ordinarily aligned struct with the same
// fields would take 16 bytes.
constexpr std::size_t kFileHeaderBytes = 14;

// ((width * bpp + 31) \ 32) * 4, each step a Long as the run-time computes it.
int32_t scanlineBytes(int32_t width, int32_t bpp)
{
    // A width of 5 at 24 bits is 120 bits; (120 + 31) / 32 gives 4 whole units of 32 bits, so a
    // row takes 16 bytes. A result beyond 32 bits raises an overflow error.
    const int32_t bits = core::checkedLong(int64_t(width) * bpp);
    return core::checkedLong(int64_t(bits) + 31) / 32 * 4;
}

// The image size of a section; rows count without the sign of a top-down
// height, so that a size never goes negative.
int32_t imageBytes(int32_t width, int32_t height, int32_t bpp)
{
    // The height is widened before its sign is turned, as the lowest 32-bit value has no positive
    // counterpart.
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    return core::checkedLong(int64_t(scanlineBytes(width, bpp)) * rows);
}

// 2^bpp entries for the indexed depths, else none.
uint32_t colourEntries(int32_t bpp)
{
    // One bit gives 2 entries, 8 bits give 256; at 16 bits and above the pixels hold colours
    // themselves and the result is 0.
    return bpp >= 1 && bpp <= 8 ? 1u << bpp : 0;
}

// The file's length, the run-time's FileLen: 53 for a path that leads nowhere.
std::uintmax_t fileLength(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error)
        core::raise(core::vbErrFileNotFound);
    return length;
}

void putLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void putLe32(uint8_t* p, uint32_t v)
{
    // Bitmap files store the low byte first, and shifting gives that order on any machine.
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Opens the clipboard for the object's life, without an owner window.
class OpenedClipboard {
public:
    OpenedClipboard()
        : open_(clipboard::OpenClipboard(0))
    {
    }
    ~OpenedClipboard()
    {
        // Only a clipboard that this object opened is closed.
        if (open_)
            clipboard::CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// A locked movable block, unlocked when it ends.
class LockedBlock {
public:
    explicit LockedBlock(platform::ui::HGLOBAL block)
        : block_(block)
        , bytes_(static_cast<uint8_t*>(platform::ui::GlobalLock(block)))
    {
    }
    ~LockedBlock()
    {
        if (bytes_)
            platform::ui::GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    uint8_t* bytes() const { return bytes_; }
    // The system may round a block up, so this can exceed the size asked for; it is an upper limit
    // for reading and not the exact length of the data.
    std::size_t size() const { return platform::ui::GlobalSize(block_); }

private:
    platform::ui::HGLOBAL block_;
    uint8_t* bytes_;
};

} // namespace

clsDIB::~clsDIB()
{
    Destroy();
}

// Makes an empty section of the given size and depth, returning -1 for success and 0 for failure.
// The former image is released first, so it is lost even when the new one cannot be made. A size
// too large for 32 bits raises an error before any handle is created.
int32_t clsDIB::Create(int32_t NewWidth, int32_t NewHeight, eBPPCts NewBPP)
{
    Destroy();
    gdi::BITMAPINFO info {};
    info.bmiHeader.biBitCount = static_cast<gdi::WORD>(core::checkedInteger(NewBPP));
    info.bmiHeader.biWidth = NewWidth;
    info.bmiHeader.biHeight = NewHeight;
    info.bmiHeader.biSizeImage = static_cast<gdi::DWORD>(imageBytes(NewWidth, NewHeight, NewBPP));
    m_bmi = info.bmiHeader;
    m_hDC = gdi::CreateCompatibleDC(0);
    if (m_hDC) {
        void* bits = nullptr;
        m_hDIB = gdi::CreateDIBSection(m_hDC, &info, gdi::DIB_RGB_COLORS, &bits);
        if (m_hDIB) {
            m_lpBits = static_cast<uint8_t*>(bits);
            // The bitmap that the device context came with is remembered, because Destroy has to
            // select it back before the section can be deleted.
            m_hOldDIB = gdi::SelectObject(m_hDC, m_hDIB);
        } else {
            Destroy();
        }
    }
    return m_hDIB ? -1 : 0;
}

// Takes over a finished section and owns it from here on: on failure the bitmap is deleted, so
// callers never free it. The object must already be empty, as handles held before would be
// overwritten. Returns the bits per pixel, or 0.
int32_t clsDIB::adopt(HBITMAP bitmap)
{
    m_hDC = gdi::CreateCompatibleDC(0);
    if (!m_hDC || !bitmap) {
        gdi::DeleteObject(bitmap);
        Destroy();
        return 0;
    }
    m_hDIB = bitmap;
    m_hOldDIB = gdi::SelectObject(m_hDC, m_hDIB);
    // Size, depth and pixel address are read back from the bitmap, since the caller passes only
    // the handle.
    gdi::BITMAP record {};
    gdi::GetObject(m_hDIB, record);
    m_bmi = {};
    m_bmi.biWidth = record.bmWidth;
    m_bmi.biHeight = record.bmHeight;
    m_bmi.biBitCount = record.bmBitsPixel;
    m_bmi.biSizeImage
        = static_cast<gdi::DWORD>(imageBytes(record.bmWidth, record.bmHeight, record.bmBitsPixel));
    m_lpBits = static_cast<uint8_t*>(record.bmBits);
    return m_bmi.biBitCount;
}

// A missing file raises an error and an empty one returns 0, both before Destroy, so the current
// image survives. Once the file has some length the current image is given up, even if reading or
// decoding then fails.
int32_t clsDIB::CreateFromBitmapFile(const std::string& Filename)
{
    const std::uintmax_t length = fileLength(Filename);
    if (length == 0)
        return 0;
    Destroy();
    const std::optional<std::string> file = core::readFileStart(Filename, length);
    if (!file)
        return 0;
    return adopt(gdi::CreateDIBSectionFromFile(
        std::span(reinterpret_cast<const uint8_t*>(file->data()), file->size())));
}

int32_t clsDIB::CreateFromResourceBitmap(const std::string& Filename, int32_t ResID)
{
    const std::uintmax_t length = fileLength(Filename);
    if (length == 0)
        return 0;
    Destroy();
    // Numeric resource ids are 16 bits wide; without this check the cast below would cut 65537
    // down to 1 and load another bitmap.
    if (ResID <= 0 || ResID > 0xFFFF)
        return 0;
    const std::optional<std::string> module = core::readFileStart(Filename, length);
    if (!module)
        return 0;
    const auto data
        = gdi::FindResourceData(std::span(reinterpret_cast<const uint8_t*>(module->data()), module->size()),
            gdi::RT_BITMAP, static_cast<uint16_t>(ResID));
    return data ? adopt(gdi::CreateDIBSectionFromPacked(*data)) : 0;
}

// Copies the picture's pixels into a section of this object, and the picture itself stays with its
// owner. Returns the bits per pixel, or 0 if there is no bitmap to copy.
int32_t clsDIB::CreateFromStdPicture(const platform::ole::Picture& Image, bool Force32bpp)
{
    if (!Image || gdi::GetObjectType(Image->Handle()) != gdi::OBJ_BITMAP)
        return 0;
    const HBITMAP picture = Image->Handle();
    gdi::BITMAP record {};
    gdi::GetObject(picture, record);
    if (Create(
            record.bmWidth, record.bmHeight, Force32bpp ? _32_bpp : static_cast<eBPPCts>(record.bmBitsPixel))
        == 0)
        return 0;
    const gdi::UniqueDC source(gdi::CreateCompatibleDC(m_hDC));
    const gdi::ScopedSelect selected(source.get(), picture);
    // A bitmap selected elsewhere cannot be selected here; its pixels are
    // then read without a device context of its own.
    if ((Force32bpp || m_bmi.biBitCount > 8) && selected.previous()) {
        // The blit converts between colour formats on the way, which is what makes the forced
        // 32-bit copy possible.
        gdi::BitBlt(m_hDC, 0, 0, Width(), Height(), source.get(), 0, 0, gdi::SRCCOPY);
    } else {
        gdi::BITMAPINFO info {};
        info.bmiHeader = m_bmi;
        // For 8 bits and less the pixel indices are copied unchanged, so they keep their meaning
        // only together with the colour table. At higher depths the entry count is 0.
        gdi::GetDIBColorTable(source.get(), 0, colourEntries(m_bmi.biBitCount), info.bmiColors);
        gdi::GetDIBits(
            source.get(), picture, 0, static_cast<gdi::UINT>(Height()), m_lpBits, &info, gdi::DIB_RGB_COLORS);
        // GetDIBits hands back the colour table the indices were read with:
        // the picture's own for a section, black and white for a monochrome
        // device bitmap, which has no table to read beforehand.
        gdi::SetDIBColorTable(m_hDC, 0, colourEntries(m_bmi.biBitCount), info.bmiColors);
    }
    return m_bmi.biBitCount;
}

// Copies a DIB from the clipboard into a section of its own. The block still belongs to the
// clipboard, so it is only locked and never freed. As locals end in reverse order, the block is
// unlocked before the clipboard is closed.
int32_t clsDIB::CreateFromClipboard()
{
    const OpenedClipboard opened;
    if (!opened)
        return 0;
    const platform::ui::HGLOBAL data = clipboard::GetClipboardData(platform::ui::CF_DIB);
    if (!data)
        return 0;
    const LockedBlock block(data);
    // The header is read only from a block long enough to hold one, which also keeps the
    // subtraction in the later size check from wrapping below zero.
    if (!block.bytes() || block.size() < kHeaderBytes)
        return 0;
    gdi::BITMAPINFOHEADER header;
    std::memcpy(&header, block.bytes(), kHeaderBytes);
    // A top-down DIB is turned upright: the section is always bottom-up.
    const bool topDown = header.biHeight < 0;
    const int32_t rows = topDown ? core::checkedLong(-int64_t(header.biHeight)) : header.biHeight;
    if (Create(header.biWidth, rows, static_cast<eBPPCts>(header.biBitCount)) == 0)
        return 0;
    const uint32_t entries = colourEntries(m_bmi.biBitCount);
    const std::size_t table = std::size_t(entries) * 4;
    // The header's claims about size are checked against the real length of the block before
    // colours or pixels are read; a block that is too short leaves the object empty.
    if (block.size() - kHeaderBytes < table + Size()) {
        Destroy();
        return 0;
    }
    if (entries)
        gdi::SetDIBColorTable(
            m_hDC, 0, entries, reinterpret_cast<const gdi::RGBQUAD*>(block.bytes() + kHeaderBytes));
    const uint8_t* pixels = block.bytes() + kHeaderBytes + table;
    const std::size_t stride = static_cast<std::size_t>(BytesPerScanline());
    // For a top-down source of 3 rows, row 0 of the section comes from source row 2, row 1 from 1
    // and row 2 from 0.
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(m_lpBits + std::size_t(row) * stride,
            pixels + std::size_t(topDown ? rows - 1 - row : row) * stride, stride);
    return m_bmi.biBitCount;
}

// Puts a packed copy on the clipboard: header, colour table if there is one, then the pixels.
// Returns the clipboard's handle as a number, or 0.
int32_t clsDIB::CopyToClipboard()
{
    if (!m_hDIB)
        return 0;
    const OpenedClipboard opened;
    if (!opened)
        return 0;
    const uint32_t entries = colourEntries(m_bmi.biBitCount);
    const std::size_t table = std::size_t(entries) * 4;
    const platform::ui::HGLOBAL memory
        = platform::ui::GlobalAlloc(platform::ui::GMEM_MOVEABLE, kHeaderBytes + table + Size());
    {
        // The inner scope unlocks the block before it is handed to the clipboard.
        const LockedBlock block(memory);
        if (!block.bytes())
            return 0;
        std::memcpy(block.bytes(), &m_bmi, kHeaderBytes);
        if (entries)
            gdi::GetDIBColorTable(
                m_hDC, 0, entries, reinterpret_cast<gdi::RGBQUAD*>(block.bytes() + kHeaderBytes));
        std::memcpy(block.bytes() + kHeaderBytes + table, m_lpBits, Size());
    }
    // The old contents are emptied only once the copy is complete, so a failed lock leaves them in
    // place.
    clipboard::EmptyClipboard();
    const platform::ui::HGLOBAL result = clipboard::SetClipboardData(platform::ui::CF_DIB, memory);
    // After a successful call the system owns the memory and it must not be freed here; only a
    // refused block is still ours.
    if (!result)
        platform::ui::GlobalFree(memory);
    return static_cast<int32_t>(result);
}

// Makes oDIB an independent copy, replacing what it held. Width, height and depth are equal, so
// the rows have the same length and the pixels can be copied as one block. Returns the depth of
// the copy.
int32_t clsDIB::CloneTo(clsDIB& oDIB)
{
    if (!m_hDIB)
        return 0;
    oDIB.Create(Width(), Height(), BPP());
    if (const uint32_t entries = colourEntries(m_bmi.biBitCount)) {
        // GetPalette fills an array but does not size it, so it is given its full length here.
        ByteArray palette(std::size_t(entries) * 4);
        GetPalette(palette);
        oDIB.SetPalette(palette);
    }
    if (oDIB.m_hDIB)
        std::memcpy(oDIB.m_lpBits, m_lpBits, Size());
    return oDIB.BPP();
}

// Writes a bitmap file in the order file header, info header, colour table, pixels. Returns false,
// without raising, when there is no image or a step fails.
bool clsDIB::Save(const std::string& Filename)
{
    if (!m_hDIB)
        return false;
    const uint32_t entries = colourEntries(m_bmi.biBitCount);
    const uint32_t table = entries * 4;
    uint8_t fileHeader[kFileHeaderBytes] = { 'B', 'M' };
    putLe32(fileHeader + 2, uint32_t(kFileHeaderBytes + kHeaderBytes) + table + m_bmi.biSizeImage);
    putLe16(fileHeader + 6, 0);
    putLe16(fileHeader + 8, 0);
    // Distance from the start of the file to the pixels: with headers of 14 and 40 bytes it is 54
    // at 24 bits, and 54 + 1024 = 1078 at 8 bits.
    putLe32(fileHeader + 10, uint32_t(kFileHeaderBytes + kHeaderBytes) + table);
    gdi::RGBQUAD colours[256] {};
    if (entries)
        gdi::GetDIBColorTable(m_hDC, 0, entries, colours);

    core::FileReplacement file(Filename);
    // Each step runs only while failure is still 0, so the first error skips everything after it,
    // including the commit.
    int failure = file.open();
    if (failure == 0)
        failure = file.write(fileHeader, sizeof fileHeader);
    if (failure == 0)
        failure = file.write(&m_bmi, kHeaderBytes);
    if (failure == 0 && table)
        failure = file.write(colours, table);
    if (failure == 0)
        failure = file.write(m_lpBits, m_bmi.biSizeImage);
    if (failure == 0)
        failure = file.commit();
    return failure == 0;
}

// Releases the section and its device context. It may be called on an empty object and more than
// once, since the handles are zeroed at the end.
void clsDIB::Destroy()
{
    if (m_hDC) {
        if (m_hDIB) {
            // GDI does not delete a bitmap that is selected into a device context, so the original
            // one goes back in first.
            gdi::SelectObject(m_hDC, m_hOldDIB);
            gdi::DeleteObject(m_hDIB);
        }
        gdi::DeleteDC(m_hDC);
    }
    m_bmi = {};
    m_bmi.biSize = 0;
    m_bmi.biPlanes = 0;
    m_hDC = 0;
    m_hDIB = 0;
    m_hOldDIB = 0;
    m_lpBits = nullptr;
}

// Copies a part of another device context, starting at (x, y), to the top left corner of this
// image. A width or height of 0 stands for the image's own.
int32_t clsDIB::LoadBlt(HDC hSrcDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight)
{
    if (!m_hDIB)
        return 0;
    if (nWidth == 0)
        nWidth = Width();
    if (nHeight == 0)
        nHeight = Height();
    return gdi::BitBlt(m_hDC, 0, 0, nWidth, nHeight, hSrcDC, x, y, gdi::SRCCOPY) ? 1 : 0;
}

int32_t clsDIB::Paint(HDC hDC, int32_t x, int32_t y, DWORD ROP, eStretchBltModeCts StretchBltMode) const
{
    // The zero source sizes make Stretch take the whole image, and with equal target sizes the
    // copy is one to one.
    return Stretch(hDC, x, y, Width(), Height(), 0, 0, 0, 0, ROP, StretchBltMode);
}

// Draws a part of the image scaled into hDC; a source width or height of 0 means the full extent.
// Returns 1 when drawn, else 0.
int32_t clsDIB::Stretch(HDC hDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight, int32_t xSrc,
    int32_t ySrc, int32_t nSrcWidth, int32_t nSrcHeight, DWORD ROP, eStretchBltModeCts StretchBltMode) const
{
    if (!m_hDIB)
        return 0;
    if (nSrcWidth == 0)
        nSrcWidth = Width();
    if (nSrcHeight == 0)
        nSrcHeight = Height();
    const int previous = gdi::SetStretchBltMode(hDC, StretchBltMode);
    const bool done
        = gdi::StretchBlt(hDC, x, y, nWidth, nHeight, m_hDC, xSrc, ySrc, nSrcWidth, nSrcHeight, ROP);
    // The caller's stretch mode is put back; 0 means that setting the mode had failed, so there is
    // nothing to restore.
    if (previous)
        gdi::SetStretchBltMode(hDC, previous);
    return done ? 1 : 0;
}

void clsDIB::Cls(COLORREF ColorRef)
{
    if (!m_hDIB)
        return;
    // FillRect leaves out the right and bottom edges, so width and height themselves are the
    // correct limits.
    const gdi::RECT all { 0, 0, Width(), Height() };
    const gdi::UniqueGdiObject brush(gdi::CreateSolidBrush(ColorRef));
    gdi::FillRect(m_hDC, &all, brush.get());
}

// Sets the pixel bytes to zero. For indexed depths that selects colour 0 of the table, which need
// not be black.
void clsDIB::Reset()
{
    if (m_hDIB)
        std::memset(m_lpBits, 0, Size());
}

void clsDIB::SetPalette(const ByteArray& Palette)
{
    if (!m_hDIB || Palette.size() < 4)
        return;
    // An entry takes 4 bytes. Bytes left over at the end are ignored and at most 256 entries are
    // used, so 1030 bytes still give 256.
    gdi::SetDIBColorTable(m_hDC, 0, static_cast<gdi::UINT>(std::min<std::size_t>(Palette.size() / 4, 256)),
        reinterpret_cast<const gdi::RGBQUAD*>(Palette.data()));
}

// Leaves the array untouched when there is no colour table; an array too short for all entries
// raises an error instead of being filled in part.
void clsDIB::GetPalette(ByteArray& Palette) const
{
    const uint32_t entries = colourEntries(m_bmi.biBitCount);
    if (!m_hDIB || entries == 0)
        return;
    if (Palette.size() < std::size_t(entries) * 4)
        core::raise(core::vbErrInvalidCall);
    gdi::GetDIBColorTable(m_hDC, 0, entries, reinterpret_cast<gdi::RGBQUAD*>(Palette.data()));
}

// Finds the size and centred position of a source inside a target, keeping its proportions. A
// source that already fits keeps its size unless StretchFit asks for enlargement: 100 x 50 in 800
// x 600 lands at (350, 275).
void clsDIB::GetBestFitInfo(int32_t SrcW, int32_t SrcH, int32_t DstW, int32_t DstH, int32_t& bfx,
    int32_t& bfy, int32_t& bfW, int32_t& bfH, bool StretchFit)
{
    // Single division as the run-time does it: x / 0 raises 11, 0 / 0 raises 6.
    auto ratio = [](int32_t over, int32_t under) {
        if (under == 0)
            core::raise(over == 0 ? core::vbErrOverflow : core::vbErrDivisionByZero);
        return static_cast<float>(over) / static_cast<float>(under);
    };
    // Long times Single is a Double; "as a Long" rounds halves to even.
    auto asLong = [](double v) { return core::CLng(core::Variant(v)); };
    if (SrcW > DstW || SrcH > DstH || StretchFit) {
        const float sx = ratio(DstW, SrcW);
        const float sy = ratio(DstH, SrcH);
        // The smaller ratio is the side that runs out of room first. For 2000 x 1000 in 800 x 600
        // the ratios are 0.4 and 0.6, so the width becomes 800, the height 400, and the position
        // (0, 100).
        if (sx < sy) {
            bfW = DstW;
            bfH = asLong(double(SrcH) * double(sx));
        } else {
            bfH = DstH;
            bfW = asLong(double(SrcW) * double(sy));
        }
    } else {
        bfW = SrcW;
        bfH = SrcH;
    }
    // Very long, thin pictures could round to nothing: 10000 x 1 in 100 x 100 gives a height of
    // 0.01, which is raised to 1.
    if (bfW < 1)
        bfW = 1;
    if (bfH < 1)
        bfH = 1;
    bfx = core::checkedLong(int64_t(DstW) - bfW) / 2;
    bfy = core::checkedLong(int64_t(DstH) - bfH) / 2;
}

int32_t clsDIB::BytesPerScanline() const
{
    return scanlineBytes(m_bmi.biWidth, m_bmi.biBitCount);
}

// Gives a picture object with its own copy of the pixels, so it stays valid after this image
// changes or is destroyed. The copy has the screen's colour format, whatever the depth here.
platform::ole::Picture clsDIB::Image() const
{
    if (!m_hDIB)
        return {};
    const HBITMAP bitmap = gdi::CreateCompatibleBitmap(0, Width(), Height());
    {
        // The scope ends before the bitmap is handed on, so that it is no longer selected into
        // this device context.
        const gdi::UniqueDC memory(gdi::CreateCompatibleDC(0));
        const gdi::ScopedSelect selected(memory.get(), bitmap);
        Paint(memory.get(), 0, 0, gdi::SRCCOPY, sbmColorOnColor);
    }
    platform::ole::PICTDESC desc;
    desc.cbSizeofstruct = 20;
    desc.picType = platform::ole::PICTYPE_BITMAP;
    desc.hbitmap = bitmap;
    // The true makes the picture object the owner of the bitmap, which is why it is not deleted
    // here.
    return platform::ole::OleCreatePictureIndirect(desc, true);
}
