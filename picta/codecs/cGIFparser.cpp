#include "picta/codecs/cGIFparser.h"

#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Gdi.h"

#include <cctype>
#include <cstring>

namespace picta {

namespace gdi = platform::gdi;

namespace {

// A read past the end of the stream: the reader's error path.
struct OutsideStream { };

class GifView {
public:
    explicit GifView(std::span<const uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    uint8_t at(size_t i) const
    {
        if (i >= bytes_.size())
            throw OutsideStream {};
        return bytes_[i];
    }
    std::span<const uint8_t> range(size_t from, size_t count) const
    {
        if (from > bytes_.size() || count > bytes_.size() - from)
            throw OutsideStream {};
        return bytes_.subspan(from, count);
    }
    size_t size() const { return bytes_.size(); }

    // Steps over a run of data sub-blocks and its terminating 0.
    size_t SkipSubBlocks(size_t pos) const
    {
        while (uint8_t n = at(pos))
            pos += size_t(n) + 1;
        return pos + 1;
    }

private:
    std::span<const uint8_t> bytes_;
};

size_t tableEntries(uint8_t packed)
{
    return size_t(1) << ((packed & 7) + 1);
}

// What the walk over the blocks found.
struct FirstFrame {
    ByteArray gif; // the one-image GIF
    int32_t transparentIndex = -1;
    size_t sourceTable = 0; // where the image's colour table lies in the stream
    size_t tableCount = 0;
};

enum class Walk { NotGif, Error, Found };

Walk ParseFirstFrame(const GifView& v, FirstFrame& out)
{
    if (v.size() < 6)
        return Walk::NotGif;
    char signature[7] = {};
    for (size_t i = 0; i < 6; ++i)
        signature[i] = char(std::tolower(v.at(i)));
    if (std::strcmp(signature, "gif89a") != 0 && std::strcmp(signature, "gif87a") != 0)
        return Walk::NotGif;
    try {
        const uint8_t screenPacked = v.at(10);
        size_t n = (screenPacked & 0x80) ? tableEntries(screenPacked) : 0;
        const size_t headerEnd = 13 + 3 * n;
        size_t pos = headerEnd, extension = 0, descriptor = 0, imageEnd = 0;
        bool transparent = false, local = false;
        uint8_t transparentIndex = 0;
        while (!descriptor) {
            const uint8_t block = v.at(pos);
            if (block == 0x00) {
                ++pos;
            } else if (block == 0x21) {
                const uint8_t label = v.at(pos + 1);
                if (label == 0xFF) {
                    pos = v.SkipSubBlocks(pos + 3 + v.at(pos + 2));
                } else if (label == 0xF9) {
                    transparent = (v.at(pos + 3) & 1) != 0;
                    if (transparent)
                        transparentIndex = v.at(pos + 6);
                    extension = pos;
                    pos += 8;
                } else {
                    pos = v.SkipSubBlocks(pos + 2);
                }
            } else if (block == 0x2C) {
                descriptor = pos;
                const uint8_t packed = v.at(pos + 9);
                pos += 10;
                if (packed & 0x80) {
                    local = true;
                    n = tableEntries(packed);
                    pos += 3 * n;
                }
                pos = v.SkipSubBlocks(pos + 1);
                imageEnd = pos - 1;
            } else {
                return Walk::NotGif;
            }
        }
        const size_t blockLength = imageEnd - descriptor + 1;
        if (blockLength < 4 || n == 0)
            return Walk::NotGif;

        ByteArray& gif = out.gif;
        gif.reserve(headerEnd + (extension ? 8 : 0) + blockLength + 1);
        const auto append
            = [&gif](std::span<const uint8_t> part) { gif.insert(gif.end(), part.begin(), part.end()); };
        append(v.range(0, headerEnd));
        if (extension)
            append(v.range(extension, 8));
        const size_t copied = gif.size();
        append(v.range(descriptor, blockLength));
        gif.push_back(0x3B);
        std::memset(&gif[copied + 1], 0, 4);
        std::memcpy(&gif[6], &gif[copied + 5], 4);
        out.tableCount = n;
        out.sourceTable = local ? descriptor + 10 : 13;
        if (transparent) {
            const size_t table = local ? copied + 10 : 13;
            for (size_t i = 0; i < n; ++i)
                std::memset(&gif[table + 3 * i], int(i), 3);
            out.transparentIndex = transparentIndex;
        }
        return Walk::Found;
    } catch (const OutsideStream&) {
        return Walk::Error;
    }
}

// The decoded picture into the store; throws OutsideStream where the data
// the store needs is not there.
bool RenderFrameToDib(const GifView& v, FirstFrame& frame, c32bppDIB& store)
{
    const platform::ole::Picture picture
        = modParsers::LoadStdPictureFromBytes(frame.gif, 0, frame.gif.size());
    ByteArray().swap(frame.gif);
    if (!picture)
        return false;
    gdi::BITMAP bm;
    if (!gdi::GetObject(picture->Handle(), bm) || !bm.bmBits)
        return false;
    if (!store.InitializeDIB(bm.bmWidth, bm.bmHeight) || bm.bmBitsPixel > 8)
        throw OutsideStream {};
    if (frame.transparentIndex < 0) {
        const gdi::HDC dc = store.LoadDIBinDC(true);
        picture->Render(
            dc, 0, 0, bm.bmWidth, bm.bmHeight, 0, picture->Height(), picture->Width(), -picture->Height());
        store.LoadDIBinDC(false);
        int32_t format = -1;
        bool hasAlpha = false;
        modParsers::ClassifyAlpha(store.Pixels(), true, hasAlpha, format);
        store.SetAlpha(false);
    } else {
        const std::span<const uint8_t> table = v.range(frame.sourceTable, 3 * frame.tableCount);
        const uint32_t b = bm.bmBitsPixel;
        const uint32_t mask = (1u << b) - 1;
        const size_t rowBytes = size_t(modParsers::ScanWidthFor(uint8_t(b), bm.bmWidth));
        const auto* bits = static_cast<const uint8_t*>(bm.bmBits);
        for (int32_t r = 0; r < store.Height(); ++r) {
            const uint8_t* in = bits + size_t(r) * rowBytes;
            uint8_t* out = store.BitsPointer() + size_t(r) * size_t(store.scanWidth());
            int shift = int(8 - b);
            for (int32_t x = 0; x < store.Width(); ++x, out += 4) {
                const uint32_t index = (*in >> shift) & mask;
                if (shift == 0) {
                    shift = int(8 - b);
                    ++in;
                } else {
                    shift -= int(b);
                }
                if (int32_t(index) == frame.transparentIndex)
                    continue;
                // An index past the table shows as opaque black.
                if (index < frame.tableCount) {
                    out[0] = table[3 * index + 2];
                    out[1] = table[3 * index + 1];
                    out[2] = table[3 * index];
                }
                out[3] = 255;
            }
        }
        store.SetAlpha(true);
    }
    store.SetImageType(img_GIF);
    return true;
}

} // namespace

bool cGIFparser::LoadStream(std::span<const uint8_t> bytes, c32bppDIB& store, int32_t start, int32_t length)
{
    if (start < 0 || length < 0 || size_t(start) > bytes.size()
        || size_t(length) > bytes.size() - size_t(start))
        return false;
    const GifView view(bytes.subspan(size_t(start), size_t(length)));
    FirstFrame frame;
    switch (ParseFirstFrame(view, frame)) {
    case Walk::NotGif:
        return false;
    case Walk::Error:
        store.DestroyDIB();
        return true;
    case Walk::Found:
        break;
    }
    try {
        return RenderFrameToDib(view, frame, store);
    } catch (const OutsideStream&) {
        store.DestroyDIB();
        return true;
    }
}

} // namespace picta
