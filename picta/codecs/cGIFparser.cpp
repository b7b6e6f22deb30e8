#include "picta/codecs/cGIFparser.h"

#include "picta/image/c32bppDIB.h"
#include "platform/gdiplus/ArgbSurface.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace picta {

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

// What the walk over the blocks found of the first image.
struct FirstFrame {
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    int32_t transparentIndex = -1;
    size_t table = 0; // where the image's colour table lies in the stream
    size_t tableCount = 0;
    size_t data = 0; // the LZW code size, then the data sub-blocks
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
        size_t pos = 13 + 3 * n, descriptor = 0, imageEnd = 0;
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
                out.data = pos;
                pos = v.SkipSubBlocks(pos + 1);
                imageEnd = pos - 1;
            } else {
                return Walk::NotGif;
            }
        }
        if (imageEnd - descriptor + 1 < 4 || n == 0)
            return Walk::NotGif;
        out.width = v.at(descriptor + 5) | v.at(descriptor + 6) << 8;
        out.height = v.at(descriptor + 7) | v.at(descriptor + 8) << 8;
        out.interlaced = (v.at(descriptor + 9) & 0x40) != 0;
        out.tableCount = n;
        out.table = local ? descriptor + 10 : 13;
        v.range(out.table, 3 * n);
        if (transparent)
            out.transparentIndex = transparentIndex;
        return Walk::Found;
    } catch (const OutsideStream&) {
        return Walk::Error;
    }
}

// The codes of an image's data sub-blocks, least significant bit first.
class CodeReader {
public:
    CodeReader(const GifView& v, size_t firstBlock)
        : v_(v)
        , pos_(firstBlock)
    {
    }
    // False where the data ends.
    bool next(int width, uint32_t& code)
    {
        while (count_ < width) {
            if (blockLeft_ == 0) {
                blockLeft_ = v_.at(pos_++);
                if (blockLeft_ == 0)
                    return false;
            }
            bits_ |= uint32_t(v_.at(pos_++)) << count_;
            count_ += 8;
            --blockLeft_;
        }
        code = bits_ & ((1u << width) - 1);
        bits_ >>= width;
        count_ -= width;
        return true;
    }

private:
    const GifView& v_;
    size_t pos_;
    size_t blockLeft_ = 0;
    uint32_t bits_ = 0;
    int count_ = 0;
};

constexpr uint32_t kMaxCodes = 4096;

// The LZW codes of the image into rows of indices, handed to row(y, indices)
// in the order they arrive (the four passes of an interlaced image). False
// when the data ends or breaks before the last row.
template <class RowSink> bool DecodeRows(const GifView& v, const FirstFrame& frame, RowSink&& row)
{
    const int minimum = v.at(frame.data);
    if (minimum >= 12)
        return false;
    const uint32_t clear = 1u << minimum, end = clear + 1;
    std::vector<uint16_t> prefix(kMaxCodes);
    std::vector<uint8_t> suffix(kMaxCodes), first(kMaxCodes), string(kMaxCodes);
    std::vector<uint16_t> length(kMaxCodes, 1);
    for (uint32_t c = 0; c < clear && c < kMaxCodes; ++c)
        suffix[c] = first[c] = uint8_t(c);

    static constexpr int kStart[] = { 0, 4, 2, 1 };
    static constexpr int kStep[] = { 8, 8, 4, 2 };
    const auto width = size_t(frame.width);
    std::vector<uint8_t> indices(width);
    size_t x = 0;
    int pass = 0, y = 0;
    const auto put = [&](const uint8_t* from, size_t count) {
        while (count > 0) {
            const size_t take = std::min(count, width - x);
            std::memcpy(&indices[x], from, take);
            from += take;
            count -= take;
            x += take;
            if (x < width)
                return false;
            row(y, indices.data());
            x = 0;
            y += frame.interlaced ? kStep[pass] : 1;
            while (frame.interlaced && y >= frame.height && ++pass < 4)
                y = kStart[pass];
            if (y >= frame.height)
                return true;
        }
        return false;
    };

    CodeReader in(v, frame.data + 1);
    int codeWidth = minimum + 1;
    // read counts the codes since a clear as the width schedule wants them;
    // next is the table's first free entry.
    uint32_t read = clear + 2, widthEnd = 1u << codeWidth;
    uint32_t next = clear + 2, code = 0, previous = kMaxCodes;
    while (in.next(codeWidth, code)) {
        if (read <= kMaxCodes && ++read > widthEnd && codeWidth < 12) {
            widthEnd <<= 1;
            ++codeWidth;
        }
        if (code == clear) {
            codeWidth = minimum + 1;
            read = next = clear + 2;
            widthEnd = 1u << codeWidth;
            previous = kMaxCodes;
            continue;
        }
        if (code == end)
            return false;
        if (previous == kMaxCodes) {
            if (code > clear)
                return false;
            const uint8_t pixel = uint8_t(code);
            if (put(&pixel, 1))
                return true;
            previous = code;
            continue;
        }
        if (code > next)
            return false;
        const uint8_t head = code < next ? first[code] : first[previous];
        if (next < kMaxCodes) {
            prefix[next] = uint16_t(previous);
            suffix[next] = head;
            first[next] = first[previous];
            length[next] = uint16_t(length[previous] + 1);
            ++next;
        }
        // The string of the code, written from its end.
        size_t count = length[code];
        for (uint32_t c = code, at = uint32_t(count); at > 0; c = prefix[c])
            string[--at] = suffix[c];
        if (put(string.data(), count))
            return true;
        previous = code;
    }
    return false;
}

// The first image straight into the store, one row of indices at a time;
// false, the store emptied, when its codes break off or make no sense.
bool RenderFrameToDib(const GifView& v, const FirstFrame& frame, c32bppDIB& store)
{
    // The size, the code size and the first code before any memory is taken.
    const int minimum = v.at(frame.data);
    uint32_t firstCode = 0;
    if (minimum >= 12 || !CodeReader(v, frame.data + 1).next(minimum + 1, firstCode)
        || firstCode > (1u << minimum)
        || !platform::gdiplus::sizeAllowed(uint64_t(frame.width), uint64_t(frame.height)))
        return false;
    if (!store.InitializeDIB(frame.width, frame.height))
        return false;
    const std::span<const uint8_t> table = v.range(frame.table, 3 * frame.tableCount);
    const int32_t scan = store.scanWidth();
    const bool transparent = frame.transparentIndex >= 0;
    const bool complete = DecodeRows(v, frame, [&](int y, const uint8_t* indices) {
        uint8_t* out = store.BitsPointer() + size_t(frame.height - 1 - y) * size_t(scan);
        for (int32_t x = 0; x < frame.width; ++x, out += 4) {
            const uint32_t index = indices[x];
            if (transparent && int32_t(index) == frame.transparentIndex)
                continue;
            // An index past the table shows as opaque black.
            if (index < frame.tableCount) {
                out[0] = table[3 * index + 2];
                out[1] = table[3 * index + 1];
                out[2] = table[3 * index];
            }
            out[3] = 255;
        }
    });
    // The other readers and the system's picture loader get the file: the
    // loader makes something of some codes this reader refuses.
    if (!complete) {
        store.DestroyDIB();
        return false;
    }
    store.SetAlpha(transparent);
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
