/*
 * Gathers helpers that the picture readers and writers share, in groups that work independently of
 * each other. One group turns the visible pixels of a store into a window region, by rectangles
 * collected row by row and handed over in one call or in batches. Others classify the alpha of raw
 * pixels, load OLE pictures and wrap POSIX files. The last binds zlib at run time: DetectZlib
 * picks a library once per list of names, ZlibBinding loads it on first use, and ZlibInflateStream
 * hands out decompressed data piece by piece.
 */
#include "picta/codecs/modParsers.h"

#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiRaii.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace picta::modParsers {

using platform::gdi::HRGN;
using platform::gdi::RECT;

namespace {

// Size of one batch, and also the count up to which a failed single call is not tried again in
// batches.
constexpr int32_t kRectsPerBatch = 2000;

// count is the number of entries in use and the vector's size the room. Growth may move the
// entries, so no pointer into the vector may be kept across a call.
void addRect(std::vector<RECT>& rects, int32_t& count, int32_t growBy, RECT r)
{
    if (size_t(count) >= rects.size())
        rects.resize(rects.size() + size_t(growBy));
    rects[size_t(count++)] = r;
}

} // namespace

// Builds a region in top-down picture coordinates; 0 means that there is none. A store without
// alpha gives its full rectangle. Otherwise any pixel with alpha above 0 counts as visible,
// however faint.
HRGN CreateAlphaRegion(const c32bppDIB& image, int32_t style)
{
    if (!image.Alpha())
        return platform::gdi::CreateRectRgn(0, 0, image.Width(), image.Height());
    const int32_t width = image.Width(), height = image.Height();
    if (width <= 0 || height <= 0 || !image.BitsPointer())
        return 0;
    const uint8_t* bits = image.BitsPointer();
    const size_t scan = size_t(image.scanWidth());

    if (style == regionBounding) {
        int32_t left = width, right = -1, top = height, bottom = -1;
        for (int32_t r = height - 1; r >= 0; --r) {
            const uint8_t* row = bits + size_t(r) * scan;
            // The store is bottom-up, so memory row r is picture row height - 1 - r.
            const int32_t imageRow = height - 1 - r;
            for (int32_t x = 0; x < width; ++x) {
                if (row[4 * x + 3] == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, imageRow);
                bottom = std::max(bottom, imageRow);
            }
        }
        if (right <= left)
            return 0;
        // Right and bottom edges of a region rectangle are exclusive, hence the 1 added to the
        // last visible column and row.
        return platform::gdi::CreateRectRgn(left, top, right + 1, bottom + 1);
    }

    // Two entries first for the region data header.
    const int32_t growBy = 3 * width;
    std::vector<RECT> rects(size_t(growBy) + 1);
    int32_t count = 2;
    // Counting down in memory goes down the picture from its top. RegionFromRects relies on that
    // order when it takes the bounds from the first and last rectangle.
    for (int32_t r = height - 1; r >= 0; --r) {
        const uint8_t* row = bits + size_t(r) * scan;
        const int32_t imageTop = height - 1 - r;
        // One rectangle from the first to the last visible pixel of the row, so gaps inside the
        // row are filled.
        if (style == regionEnclosed) {
            int32_t first = -1, last = -1;
            for (int32_t x = 0; x < width; ++x) {
                if (row[4 * x + 3] != 0) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
            if (first >= 0)
                addRect(rects, count, growBy, { first, imageTop, last + 1, imageTop + 1 });
            continue;
        }
        // One rectangle per run of visible pixels. Columns 1, 2 and 4 visible in a width of 5 give
        // 1 to 3 and 4 to 5; the second run reaches the edge and is closed after the loop.
        int32_t runStart = -1;
        for (int32_t x = 0; x < width; ++x) {
            const bool opaque = row[4 * x + 3] != 0;
            if (opaque && runStart < 0)
                runStart = x;
            else if (!opaque && runStart >= 0) {
                addRect(rects, count, growBy, { runStart, imageTop, x, imageTop + 1 });
                runStart = -1;
            }
        }
        if (runStart >= 0)
            addRect(rects, count, growBy, { runStart, imageTop, width, imageTop + 1 });
    }
    // Still at the two reserved entries: no pixel was visible.
    if (count == 2)
        return 0;
    const HRGN region = RegionFromRects(rects, 2, count - 1, 0, width);
    if (region || count - 2 <= kRectsPerBatch)
        return region;
    return RegionFromRectBatches(rects, count - 1, 0, width);
}

// Builds one region from the rectangles first to last, both included. The header is written over
// the two entries before first, so these must be spare or already used up. Rectangles have to be
// in order from top to bottom.
HRGN RegionFromRects(std::vector<RECT>& rects, int32_t first, int32_t last, int32_t left, int32_t width)
{
    if (first < 2 || last < first || size_t(last) >= rects.size())
        return 0;
    const uint32_t n = uint32_t(last - first + 1);
    platform::gdi::RGNDATAHEADER header;
    header.nCount = n;
    header.nRgnSize = n * 16;
    header.rcBound = { left, rects[size_t(first)].top, left + width, rects[size_t(last)].bottom };
    static_assert(sizeof header == 2 * sizeof(RECT));
    std::memcpy(static_cast<void*>(&rects[size_t(first) - 2]), &header, sizeof header);
    // Header and rectangles form one block: 3 rectangles take (3 + 2) * 16 = 80 bytes.
    return platform::gdi::ExtCreateRegion(nullptr, (n + 2) * 16, &rects[size_t(first) - 2]);
}

// Must go through the batches in ascending order: each header overwrites the last two rectangles
// of the batch before, which are in a region by then. 4500 rectangles run from 2 to 4501 and give
// the batches 2 to 2001, 2002 to 4001 and 4002 to 4501.
HRGN RegionFromRectBatches(std::vector<RECT>& rects, int32_t last, int32_t left, int32_t width)
{
    platform::gdi::UniqueGdiObject all;
    for (int32_t first = 2; first <= last; first += kRectsPerBatch) {
        platform::gdi::UniqueGdiObject batch(
            RegionFromRects(rects, first, std::min(last, first + kRectsPerBatch - 1), left, width));
        // One failed batch fails the whole, as a partial region would hide visible pixels. The
        // holders free what was built so far.
        if (!batch)
            return 0;
        if (!all) {
            all = std::move(batch);
            continue;
        }
        if (platform::gdi::CombineRgn(all.get(), all.get(), batch.get(), platform::gdi::RGN_OR)
            == platform::gdi::ERROR)
            return 0;
    }
    // Gives up ownership, so the region outlives the holder and belongs to the caller.
    return all.release();
}

platform::ole::Picture LoadStdPictureFromBytes(std::span<const uint8_t> bytes, size_t start, size_t count)
{
    // The count is compared with what remains after start, since start + count could overflow.
    if (count == 0 || start > bytes.size() || count > bytes.size() - start)
        return nullptr;
    return platform::ole::OleLoadPicture(bytes.subspan(start, count));
}

platform::ole::Picture StdPictureFromHandle(platform::gdi::HGDIOBJ handle, int32_t pictureType)
{
    platform::ole::PICTDESC desc;
    desc.picType = uint32_t(pictureType);
    // The handle travels in the bitmap field whatever the picture type is.
    desc.hbitmap = handle;
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

// Loads the library just for the question and drops it again, so a true answer does not keep it
// loaded.
bool IsDllExport(const std::string& library, const std::string& exportName)
{
    const platform::core::HMODULE module = platform::core::LoadLibrary(library);
    if (!module)
        return false;
    const bool found = platform::core::GetProcAddress(module, exportName) != nullptr;
    platform::core::FreeLibrary(module);
    return found;
}

// In order of preference: DetectZlib takes the first name that fits.
std::vector<std::string> DefaultZlibNames()
{
    return { "libz.so.1", "libz.so" };
}

// Picks the first library that loads and exports crc32, and notes whether it has compress2. The
// number counts from the end of the list, so with two names the first gives 2 and the second 1; 0
// means none was found.
bool DetectZlib(std::string& libraryName, int32_t& libraryNumber, bool& /*cConvention*/, bool& hasCompress2,
    bool /*checkOnly*/, const std::vector<std::string>& names)
{
    struct Found {
        std::string name;
        int32_t number = 0;
        bool compress2 = false;
    };
    // Every picture asks; a name the loader cannot find costs it a search
    // of the library path each time, so each list is looked up once.
    static std::mutex lock;
    static std::map<std::vector<std::string>, Found> known;
    // Held through the loading too, so two threads cannot search for the same list at once.
    const std::lock_guard<std::mutex> hold(lock);
    auto entry = known.find(names);
    if (entry == known.end()) {
        Found found;
        for (size_t i = 0; i < names.size(); ++i) {
            const platform::core::HMODULE module = platform::core::LoadLibrary(names[i]);
            if (!module)
                continue;
            const bool compress2 = platform::core::GetProcAddress(module, "compress2") != nullptr;
            const bool crc = platform::core::GetProcAddress(module, "crc32") != nullptr;
            platform::core::FreeLibrary(module);
            if (crc) {
                found = { names[i], int32_t(names.size() - i), compress2 };
                break;
            }
        }
        // A failed search is stored as well: a library installed later is not noticed while the
        // process runs.
        entry = known.emplace(names, found).first;
    }
    libraryName = entry->second.name;
    libraryNumber = entry->second.number;
    hasCompress2 = entry->second.compress2;
    return libraryNumber != 0;
}

// Decides from the pixels how their alpha is meant. State 0 means that everything so far fits
// premultiplied data, state 1 that a transparent pixel with colour was seen, state 2 that the
// alpha is certainly straight. A format of -1 on entry skips the scan and declares the pixels to
// be without alpha.
void ClassifyAlpha(std::span<uint8_t> pixels, bool premultiply, bool& hasAlpha, int32_t& format)
{
    const size_t count = pixels.size() / 4;
    int state = 0;
    bool noAlpha = format == -1;
    if (!noAlpha) {
        size_t transparent = 0, opaque = 0;
        for (size_t i = 0; i < count && state != 2; ++i) {
            const uint8_t* p = &pixels[4 * i];
            const uint8_t a = p[3];
            if (a == 0) {
                ++transparent;
                if (state == 0 && (p[0] || p[1] || p[2]))
                    state = 1;
            } else if (a == 255) {
                // Colour under alpha 0 might just mean an unused alpha byte; an opaque pixel after
                // it shows that the byte is in use.
                if (state == 1)
                    state = 2;
                else
                    ++opaque;
            } else if (state == 1 || p[0] > a || p[1] > a || p[2] > a) {
                // Premultiplied channels cannot exceed their alpha: 200 at alpha 128 proves
                // straight colour.
                state = 2;
            }
        }
        // The counts are complete only when the scan ran to its end.
        noAlpha = state != 2 && (transparent == count || opaque == count);
    }
    if (noAlpha) {
        format = 1;
        hasAlpha = false;
        if (premultiply)
            for (size_t i = 0; i < count; ++i)
                pixels[4 * i + 3] = 255;
        return;
    }
    hasAlpha = true;
    // No contradiction to premultiplied data was found, so the pixels need no conversion.
    if (state == 0) {
        format = 7;
        return;
    }
    format = 6;
    if (!premultiply)
        return;
    // Straight colour is multiplied in place: 200 at alpha 128 becomes 25600 / 255 = 100. Opaque
    // pixels already have the right values.
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = &pixels[4 * i];
        const uint32_t a = p[3];
        if (a == 0)
            p[0] = p[1] = p[2] = 0;
        else if (a != 255)
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(p[c] * a / 255);
    }
}

uint32_t OffsetPointer(uint32_t address, int32_t offset)
{
    if (offset == 0)
        return address;
    // The sum is formed in 64 bits to see the overflow: 0xFFFFFFF0 + 0x20 exceeds 32 bits and
    // gives 0.
    if (offset > 0)
        return uint64_t(address) + uint32_t(offset) > 0xFFFFFFFFu ? 0 : address + uint32_t(offset);
    // Negated in 64 bits, because the lowest int32_t has no positive counterpart in 32. Addresses
    // from 0x80000000 up need no test below, as the magnitude is at most 0x80000000.
    const uint32_t magnitude = uint32_t(-int64_t(offset));
    if (address >= 1 && address <= 0x7FFFFFFF && address <= magnitude)
        return 0;
    return address - magnitude;
}

std::array<float, 3> GrayScaleWeights(int32_t grayScale)
{
    static constexpr std::array<float, 3> kRows[] = { { 0.299f, 0.587f, 0.114f }, { 0.213f, 0.715f, 0.072f },
        { 0.333f, 0.334f, 0.333f }, { 0.8f, 0.1f, 0.1f }, { 0.1f, 0.8f, 0.1f }, { 0.1f, 0.1f, 0.8f },
        { 0.45f, 0.45f, 0.1f }, { 0.1f, 0.45f, 0.45f } };
    if (grayScale == -1)
        return { 1, 1, 1 };
    // Each row sums to 1, which keeps white white. Numbers outside 0 to 7 fall back to the first
    // row.
    return kRows[grayScale >= 0 && grayScale <= 7 ? grayScale : 0];
}

FileHandle OpenFileUni(const std::string& fileName, bool forReading, bool /*forceWide*/)
{
    if (fileName.empty())
        return INVALID_HANDLE_VALUE;
    if (forReading) {
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st { };
        // open also accepts directories and devices for reading; only regular files have a size
        // that ReadWholeFile can rely on.
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            return INVALID_HANDLE_VALUE;
        }
        return fd < 0 ? INVALID_HANDLE_VALUE : fd;
    }
    struct stat st { };
    const mode_t mode = ::stat(fileName.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0666;
    // An existing file loses its content at this point, before anything is written. The mode takes
    // effect only when the file is created.
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    return fd < 0 ? INVALID_HANDLE_VALUE : fd;
}

bool CloseFileUni(FileHandle handle)
{
    return handle >= 0 && ::close(handle) == 0;
}

bool DeleteFileUni(const std::string& fileName, bool /*forceWide*/)
{
    return !fileName.empty() && ::unlink(fileName.c_str()) == 0;
}

// Asks the system and leaves the read position alone; -1 reports failure, so an empty file stays
// distinct with 0.
int64_t FileSizeUni(FileHandle handle)
{
    struct stat st { };
    if (handle < 0 || ::fstat(handle, &st) != 0)
        return -1;
    return int64_t(st.st_size);
}

// Reads the size found at the start, from the beginning of the file whatever the handle's
// position, and leaves that position unchanged. An empty file succeeds with an empty array.
bool ReadWholeFile(FileHandle handle, ByteArray& out)
{
    out.clear();
    const int64_t size = FileSizeUni(handle);
    if (size < 0 || uint64_t(size) > uint64_t(SIZE_MAX / 2))
        return false;
    out.resize(size_t(size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(handle, out.data() + done, out.size() - done, off_t(done));
        // pread may deliver less than asked, hence the loop. A 0 here means the file became
        // shorter meanwhile; the part read is dropped.
        if (n <= 0) {
            out.clear();
            return false;
        }
        done += size_t(n);
    }
    return true;
}

} // namespace picta::modParsers

namespace picta {

namespace {

// zlib's z_stream as zlib.h lays it out.
struct ZStream {
    // Order and types of the fields must match the library's own structure, which reads and writes
    // this memory directly.
    const uint8_t* nextIn = nullptr;
    unsigned availIn = 0;
    unsigned long totalIn = 0;
    uint8_t* nextOut = nullptr;
    unsigned availOut = 0;
    unsigned long totalOut = 0;
    const char* msg = nullptr;
    void* state = nullptr;
    // Null allocators make zlib use its own.
    void* zalloc = nullptr;
    void* zfree = nullptr;
    void* opaque = nullptr;
    int dataType = 0;
    unsigned long adler = 0;
    unsigned long reserved = 0;
};

using InflateInitFn = int(ZStream* stream, const char* version, int streamSize);
using InflateFn = int(ZStream* stream, int flush);
using InflateEndFn = int(ZStream* stream);
using ZlibVersionFn = const char*();

constexpr int kZOk = 0;
constexpr int kZStreamEnd = 1;
constexpr int kZNoFlush = 0;

// Inflates on demand into the caller's memory, up to a limit on the total output. The source is
// not copied and must outlive the stream. Once ended_ or failed_ is set, inflate is not called
// again.
class ZlibInflateStream : public InflateStream {
public:
    ZlibInflateStream(InflateFn* inflate, InflateEndFn* end, std::span<const uint8_t> source, size_t limit)
        : inflate_(inflate)
        , end_(end)
        , left_(limit)
    {
        stream_.nextIn = source.data();
        // All input is offered at once, so data that breaks off shows as an error and not as a
        // request for more.
        stream_.availIn = unsigned(source.size());
    }
    ~ZlibInflateStream() override
    {
        // inflateEnd may only follow an inflateInit_ that succeeded.
        if (started_)
            end_(&stream_);
    }
    // zlib's state points back to its stream structure, and a copy would release that state twice.
    ZlibInflateStream(const ZlibInflateStream&) = delete;
    ZlibInflateStream& operator=(const ZlibInflateStream&) = delete;

    bool start(InflateInitFn* init, const char* version)
    {
        // Must succeed before the first Read. zlib compares version and structure size with its
        // own and refuses a mismatch.
        started_ = init(&stream_, version, int(sizeof(ZStream))) == kZOk;
        return started_;
    }

    // Fills n bytes, or returns false with the buffer partly written. Data that ends early is no
    // failure: the remainder is filled with zeros.
    bool Read(uint8_t* dst, size_t n) override
    {
        while (n > 0 && !ended_ && !failed_) {
            // More than the block uncompress fills: it fails.
            if (left_ == 0) {
                failed_ = true;
                break;
            }
            // Limited by the request, by what the limit leaves, and by 2^30 so that it fits zlib's
            // 32-bit count.
            const unsigned piece = unsigned(std::min<size_t>({ n, left_, size_t(1) << 30 }));
            stream_.nextOut = dst;
            stream_.availOut = piece;
            step();
            // inflate may fill less than the piece, and the loop then goes on. A call without any
            // progress returns an error code, so the loop cannot hang.
            const size_t made = piece - stream_.availOut;
            dst += made;
            n -= made;
            left_ -= made;
        }
        if (ended_)
            std::memset(dst, 0, n);
        return !failed_;
    }

    // Runs the rest of the data through a scratch buffer. True only when zlib reports the end of
    // the stream, which includes a matching checksum.
    bool Finish() override
    {
        uint8_t scratch[4096];
        while (left_ > 0 && !ended_ && !failed_)
            Read(scratch, std::min(left_, sizeof scratch));
        // With the block full the data must end without more output.
        while (!ended_ && !failed_) {
            // zlib refuses a null output pointer, so it gets a valid one even with no room. Data
            // that still wants to write then fails.
            stream_.nextOut = scratch;
            stream_.availOut = 0;
            step();
        }
        return ended_;
    }

private:
    void step()
    {
        const int result = inflate_(&stream_, kZNoFlush);
        if (result == kZStreamEnd)
            ended_ = true;
        else if (result != kZOk)
            failed_ = true;
    }

    InflateFn* inflate_;
    InflateEndFn* end_;
    ZStream stream_;
    size_t left_;
    bool started_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace

ZlibBinding::ZlibBinding(const std::vector<std::string>& names)
{
    // Only chooses the library; nothing stays loaded until a call needs it.
    modParsers::DetectZlib(libraryName_, libraryNumber_, cConvention_, hasCompress2_, false, names);
}

// Streams from inflateStream call into this library, so they must be destroyed before the binding.
ZlibBinding::~ZlibBinding()
{
    if (module_)
        platform::core::FreeLibrary(module_);
}

// Loads once and keeps the library for later calls. Functions it does not export stay null, and
// each user checks its own.
bool ZlibBinding::load()
{
    if (module_)
        return true;
    if (!available())
        return false;
    module_ = platform::core::LoadLibrary(libraryName_);
    if (!module_)
        return false;
    using platform::core::GetProcAddressAs;
    crc32_ = GetProcAddressAs<Crc32Fn>(module_, "crc32");
    uncompress_ = GetProcAddressAs<UncompressFn>(module_, "uncompress");
    compress_ = GetProcAddressAs<CompressFn>(module_, "compress");
    compress2_ = hasCompress2_ ? GetProcAddressAs<Compress2Fn>(module_, "compress2") : nullptr;
    inflateInit_ = platform::core::GetProcAddress(module_, "inflateInit_");
    inflate_ = platform::core::GetProcAddress(module_, "inflate");
    inflateEnd_ = platform::core::GetProcAddress(module_, "inflateEnd");
    zlibVersion_ = platform::core::GetProcAddress(module_, "zlibVersion");
    return true;
}

uint32_t ZlibBinding::crc32(std::span<const uint8_t> data)
{
    // Failure gives 0, which is also a possible checksum; the two cannot be told apart from the
    // result.
    if (!load() || !crc32_ || data.size() > 0xFFFFFFFFu)
        return 0;
    return uint32_t(crc32_(0, data.data(), unsigned(data.size())));
}

bool ZlibBinding::uncompress(uint8_t* dest, size_t& destLength, std::span<const uint8_t> source)
{
    if (!load() || !uncompress_)
        return false;
    // zlib counts in unsigned long, so the length passes through a local. destLength is the
    // capacity on entry and zlib's count afterwards, also on failure.
    unsigned long length = destLength;
    const int result = uncompress_(dest, &length, source.data(), source.size());
    destLength = length;
    return result == 0;
}

std::unique_ptr<InflateStream> ZlibBinding::inflateStream(std::span<const uint8_t> source, size_t destLength)
{
    if (!load() || !inflateInit_ || !inflate_ || !inflateEnd_ || !zlibVersion_ || source.size() > 0xFFFFFFFFu)
        return nullptr;
    auto stream = std::make_unique<ZlibInflateStream>(reinterpret_cast<InflateFn*>(inflate_),
        reinterpret_cast<InflateEndFn*>(inflateEnd_), source, destLength);
    // When the start fails, the stream is destroyed without a call to inflateEnd.
    if (!stream->start(
            reinterpret_cast<InflateInitFn*>(inflateInit_), reinterpret_cast<ZlibVersionFn*>(zlibVersion_)()))
        return nullptr;
    return stream;
}

bool ZlibBinding::compress(uint8_t* dest, size_t& destLength, std::span<const uint8_t> source)
{
    if (!load())
        return false;
    unsigned long length = destLength;
    int result = -1;
    // Level 9 is the strongest compression; the plain compress takes no level and uses zlib's
    // default.
    if (compress2_)
        result = compress2_(dest, &length, source.data(), source.size(), 9);
    else if (compress_)
        result = compress_(dest, &length, source.data(), source.size());
    else
        return false;
    destLength = length;
    return result == 0;
}

size_t ZlibBinding::compressBound(size_t sourceLength)
{
    // The largest size the compressed data can take, computed without the library: 1000000 bytes
    // give 1000000 + 244 + 61 + 0 + 13 = 1000318.
    return sourceLength + (sourceLength >> 12) + (sourceLength >> 14) + (sourceLength >> 25) + 13;
}

} // namespace picta
