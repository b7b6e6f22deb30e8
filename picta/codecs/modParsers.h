#pragma once

#include "picta/codecs/InflateStream.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace picta {

class c32bppDIB;

using ByteArray = std::vector<uint8_t>;

// Helpers shared by the image store, its readers and the PNG writer. No state.
namespace modParsers {

// Region styles of CreateAlphaRegion.
enum RegionStyle : int32_t { regionBounding = 0, regionEnclosed = 1, regionShaped = 2 };

// A region of the image's opaque pixels (alpha not 0), owned by the
// caller; 0 when there is none.
platform::gdi::HRGN CreateAlphaRegion(const c32bppDIB& image, int32_t style);
// Regions from rects[first..last]; rects[first - 2] and rects[first - 1]
// are overwritten with the 32-byte region data header.
platform::gdi::HRGN RegionFromRects(
    std::vector<platform::gdi::RECT>& rects, int32_t first, int32_t last, int32_t left, int32_t width);
platform::gdi::HRGN RegionFromRectBatches(
    std::vector<platform::gdi::RECT>& rects, int32_t last, int32_t left, int32_t width);

inline bool IsArrayAllocated(const ByteArray& a)
{
    return !a.empty();
}

// Bytes per row, rounded up to a multiple of 4.
constexpr int64_t ScanWidthFor(uint8_t bitDepth, int64_t width)
{
    return (width * bitDepth + 31) / 32 * 4;
}

constexpr uint32_t SwapLong(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// The system's picture loader over bytes[start, start + count); none when
// the range leaves the array or the loader refuses the bytes.
platform::ole::Picture LoadStdPictureFromBytes(std::span<const uint8_t> bytes, size_t start, size_t count);
// A picture that owns the handle: type 1 a bitmap, 3 an icon.
platform::ole::Picture StdPictureFromHandle(platform::gdi::HGDIOBJ handle, int32_t pictureType);

// True when the library loads and exports that name.
bool IsDllExport(const std::string& library, const std::string& exportName);

// The names zlib is looked for under, best first: the system's.
std::vector<std::string> DefaultZlibNames();

// Looks for zlib under names (number names.size() for the first, down to
// 1 for the last); a library counts only when it exports crc32. Fills the
// name and number of the one found (number 0 and false when none). The
// system has one calling convention: cConvention is left as the caller
// set it, and checkOnly changes nothing more than the name suggests. Each
// list is looked up once a process: the answer stays what it was.
bool DetectZlib(std::string& libraryName, int32_t& libraryNumber, bool& cConvention, bool& hasCompress2,
    bool checkOnly, const std::vector<std::string>& names = DefaultZlibNames());

// Classifies 32-bit B, G, R, A pixels as no alpha (format 1), straight (6)
// or premultiplied (7). format -1 skips the scan (no alpha). With
// premultiply set the pixels are made premultiplied and opaque where
// there is no alpha.
void ClassifyAlpha(std::span<uint8_t> pixels, bool premultiply, bool& hasAlpha, int32_t& format);

// address + offset in 32-bit address arithmetic; 0 when it leaves the range.
uint32_t OffsetPointer(uint32_t address, int32_t offset);

// Red, green and blue weights of a grey-scale row (-1 none, 0..7; any other
// row is row 0).
std::array<float, 3> GrayScaleWeights(int32_t grayScale);

// Files: a POSIX descriptor, -1 for none.
using FileHandle = int;
constexpr FileHandle INVALID_HANDLE_VALUE = -1;
// For reading: an existing file, read only. For writing: created or
// truncated, keeping the mode of a file that is there. forceWide is kept
// for the callers: names are UTF-8 whatever it says.
FileHandle OpenFileUni(const std::string& fileName, bool forReading, bool forceWide = false);
bool CloseFileUni(FileHandle handle);
bool DeleteFileUni(const std::string& fileName, bool forceWide = false);
// The size of an open file, -1 when unknown.
int64_t FileSizeUni(FileHandle handle);
// Reads the whole file from its start; false on any short read.
bool ReadWholeFile(FileHandle handle, ByteArray& out);

} // namespace modParsers

// zlib's four calls through typed pointers of a library found by
// DetectZlib; loaded on first use and kept while the object lives.
class ZlibBinding {
public:
    explicit ZlibBinding(const std::vector<std::string>& names = modParsers::DefaultZlibNames());
    ~ZlibBinding();
    ZlibBinding(const ZlibBinding&) = delete;
    ZlibBinding& operator=(const ZlibBinding&) = delete;

    // A library with crc32 was found.
    bool available() const { return libraryNumber_ != 0; }
    const std::string& libraryName() const { return libraryName_; }
    int32_t libraryNumber() const { return libraryNumber_; }
    bool hasCompress2() const { return hasCompress2_; }

    // crc32(0, data, size): 0 counts as no CRC (also without a library).
    uint32_t crc32(std::span<const uint8_t> data);
    // True when zlib returned 0; destLength is in and out.
    bool uncompress(uint8_t* dest, size_t& destLength, std::span<const uint8_t> source);
    // zlib's inflate of `source` as a stream of destLength bytes that gives
    // what uncompress gives into a zeroed block of that size, and judges the
    // data as uncompress does; none when the library has no inflate. The
    // stream needs the binding and the source while it is read.
    std::unique_ptr<InflateStream> inflateStream(std::span<const uint8_t> source, size_t destLength);
    // compress2 at level 9 when the library has it, else compress.
    bool compress(uint8_t* dest, size_t& destLength, std::span<const uint8_t> source);
    // What compress may need for sourceLength bytes (zlib's compressBound).
    static size_t compressBound(size_t sourceLength);

private:
    using Crc32Fn = unsigned long(unsigned long crc, const unsigned char* buf, unsigned int len);
    using UncompressFn = int(
        unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen);
    using CompressFn = int(
        unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen);
    using Compress2Fn = int(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
        unsigned long sourceLen, int level);

    bool load();

    std::string libraryName_;
    int32_t libraryNumber_ = 0;
    bool cConvention_ = false;
    bool hasCompress2_ = false;
    platform::core::HMODULE module_ = 0;
    Crc32Fn* crc32_ = nullptr;
    UncompressFn* uncompress_ = nullptr;
    CompressFn* compress_ = nullptr;
    Compress2Fn* compress2_ = nullptr;
    void* inflateInit_ = nullptr;
    void* inflate_ = nullptr;
    void* inflateEnd_ = nullptr;
    void* zlibVersion_ = nullptr;
};

} // namespace picta
