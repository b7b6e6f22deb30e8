/*
 * Reads rectangles of the root window and rewrites them as 32-bit colour words, whatever the pixel
 * layout of the visual. The constructor tries to set up a System V segment the size of the screen;
 * copy then has the server write into it, or receives an image over the connection, and both ways
 * end in convertImage. segmentBytes_ is nonzero just while a segment is attached, and detach
 * relies on that. Once a larger segment cannot be had, sharesMemory_ turns false and later copies
 * go through the connection.
 */
#include "platform/desktop/x11/X11ScreenCopy.h"

#include <bit>
#include <cstring>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

namespace platform::desktop::x11 {

namespace {

struct XImageDeleter {
    void operator()(XImage* image) const
    {
        if (image)
            XDestroyImage(image);
    }
};

// A channel of a visual, widened or narrowed to 8 bits.
struct ChannelMask {
    // The mask is taken as one run of set bits: 0xF800 gives shift 11 and bits 5. For a zero mask
    // countr_zero would return the full width of the type, and shifting by that much is undefined,
    // hence the 0.
    explicit ChannelMask(unsigned long mask)
        : mask(mask)
        , shift(mask ? std::countr_zero(mask) : 0)
        , bits(std::popcount(mask))
    {
    }
    std::uint32_t eight(unsigned long pixel) const
    {
        const unsigned long v = (pixel & mask) >> shift;
        // Wide channels keep their top eight bits: 1023 in ten bits becomes 1023 >> 2 = 255.
        if (bits >= 8)
            return static_cast<std::uint32_t>(v >> (bits - 8));
        if (bits == 0)
            return 0;
        // The bits repeated downwards, as X's own tools widen them.
        int at = 8 - bits;
        // For five bits, 22 (10110) starts as 22 << 3 = 176; at then becomes -2 and 22 >> 2 = 5
        // fills the low bits, giving 181. Full intensity thus reaches 255, where a bare shift of
        // 31 would stop at 248.
        unsigned long eight = v << at;
        while (at > 0) {
            at -= bits;
            eight |= at >= 0 ? v << at : v >> -at;
        }
        return static_cast<std::uint32_t>(eight);
    }
    unsigned long mask;
    int shift;
    int bits;
};

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters: bytes 12
// 34 (hex) give 0x1234 when the most significant comes first, else 0x3412.
unsigned long pixelAt(const unsigned char* p, int bytes, bool msbFirst)
{
    unsigned long v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<unsigned long>(p[i]) << (8 * (msbFirst ? bytes - 1 - i : i));
    return v;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

} // namespace

void convertImage(const XImage& image, std::uint32_t* pixels, std::size_t stride)
{
    const bool msbFirst = image.byte_order == MSBFirst;
    const auto* rows = reinterpret_cast<const unsigned char*>(image.data);
    auto* out = reinterpret_cast<unsigned char*>(pixels);
    // The last test holds when the image's byte order is the machine's own. Such words already
    // have the wanted layout, and only their unused top byte must be cleared.
    if (image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00
        && image.blue_mask == 0xFF && msbFirst != kLittleEndian) {
        for (int y = 0; y < image.height; ++y) {
            const auto* in
                = reinterpret_cast<const std::uint32_t*>(rows + std::size_t(y) * image.bytes_per_line);
            auto* row = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * stride);
            for (int x = 0; x < image.width; ++x)
                row[x] = in[x] & 0x00FFFFFFu;
        }
        return;
    }
    const ChannelMask red(image.red_mask), green(image.green_mask), blue(image.blue_mask);
    const int bytes = image.bits_per_pixel / 8;
    // Source rows are bytes_per_line apart, padding included, and target rows stride bytes apart;
    // neither may be worked out from the width.
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* in = rows + std::size_t(y) * image.bytes_per_line;
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const unsigned long p = pixelAt(in + std::size_t(x) * bytes, bytes, msbFirst);
            row[x] = red.eight(p) << 16 | green.eight(p) << 8 | blue.eight(p);
        }
    }
}

X11ScreenCopy::X11ScreenCopy(X11Connection& connection, bool sharedMemory)
    : x_(connection)
    , visual_(DefaultVisual(connection.display(), connection.screen()))
    , depth_(DefaultDepth(connection.display(), connection.screen()))
{
    // Room for the whole screen, so that no full copy grows it.
    const std::size_t screenBytes = std::size_t(DisplayWidth(connection.display(), connection.screen()))
        * DisplayHeight(connection.display(), connection.screen()) * 4;
    // The extension may be present on a server that runs on another machine, so only a successful
    // attach proves that memory can be shared.
    sharesMemory_ = sharedMemory && XShmQueryExtension(x_.display()) && attach(screenBytes);
}

X11ScreenCopy::~X11ScreenCopy()
{
    detach();
}

// Replaces the segment with one of the given size. The old one goes first, so after a failure none
// is held and segmentBytes_ is 0.
bool X11ScreenCopy::attach(std::size_t bytes)
{
    detach();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    // One call maps every page, where a first touch of each would trap;
    // the server's copy then finds them allocated. Older kernels refuse it.
    madvise(address, bytes, MADV_POPULATE_WRITE);
    segment_.shmid = id;
    segment_.shmaddr = static_cast<char*>(address);
    segment_.readOnly = False;
    ErrorTrap trap(x_);
    // XShmAttach only sends a request, and a refusal by the server arrives as an X error; the trap
    // has to be asked as well as the return value.
    const bool attached = XShmAttach(x_.display(), &segment_) && !trap.failed();
    // Gone as soon as both sides let go, even if the process dies.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        segment_ = {};
        return false;
    }
    segmentBytes_ = bytes;
    return true;
}

void X11ScreenCopy::detach()
{
    // Makes a repeated call harmless, as when the destructor runs after a failed attach.
    if (!segmentBytes_)
        return;
    {
        ErrorTrap trap(x_);
        XShmDetach(x_.display(), &segment_);
        trap.failed();
    }
    shmdt(segment_.shmaddr);
    segment_ = {};
    segmentBytes_ = 0;
}

bool X11ScreenCopy::copy(int x, int y, int width, int height, std::uint32_t* pixels, std::size_t stride)
{
    if (sharesMemory_)
        return copyShared(x, y, width, height, pixels, stride);
    return copyThroughConnection(x, y, width, height, pixels, stride);
}

bool X11ScreenCopy::copyShared(int x, int y, int width, int height, std::uint32_t* pixels, std::size_t stride)
{
    // Created without data, to learn bytes_per_line before the segment's size is checked. The
    // image refers to segment_ by address, so attach can refill that struct and the image stays
    // usable.
    std::unique_ptr<XImage, XImageDeleter> image(
        XShmCreateImage(x_.display(), visual_, depth_, ZPixmap, nullptr, &segment_, width, height));
    if (!image)
        return false;
    const std::size_t bytes = std::size_t(image->bytes_per_line) * height;
    if (bytes > segmentBytes_ && !attach(bytes)) {
        // The image must not free the segment it points into.
        image->data = nullptr;
        sharesMemory_ = false;
        return copyThroughConnection(x, y, width, height, pixels, stride);
    }
    image->data = segment_.shmaddr;
    ErrorTrap trap(x_);
    // This call waits for the server's reply, so the pixels are in the segment when it returns and
    // can be converted at once.
    const bool ok = XShmGetImage(x_.display(), x_.root(), image.get(), x, y, AllPlanes) && !trap.seen();
    if (ok)
        convertImage(*image, pixels, stride);
    image->data = nullptr;
    return ok;
}

bool X11ScreenCopy::copyThroughConnection(
    int x, int y, int width, int height, std::uint32_t* pixels, std::size_t stride)
{
    ErrorTrap trap(x_);
    // This image owns its pixels, and XDestroyImage frees them with it.
    std::unique_ptr<XImage, XImageDeleter> image(
        XGetImage(x_.display(), x_.root(), x, y, width, height, AllPlanes, ZPixmap));
    if (!image || trap.seen())
        return false;
    convertImage(*image, pixels, stride);
    return true;
}

} // namespace platform::desktop::x11
