/*
 * Decompresses deflate data that follows a two-byte header, either in one go into a caller's
 * buffer (Inflate) or piece by piece through a sliding window (Begin, then Read, then Finish).
 * Both ways set up the state in start() and let run() step from block header to block body until
 * the stream ends, fails or the window is full. Huffman blocks are decoded with lookup tables from
 * build(), stored blocks are copied. The position in the input, the output position and the stage
 * live in the object, so a paused block continues where it stopped. The input is kept by pointer
 * and must outlive the decoding.
 */
#include "picta/codecs/InflateDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace picta {

namespace {

// Table entries: bits 0-3 the code length, 4-7 the kind, 8-11 the extra bits
// (or a link's second-level bits), 16-31 the value (literal, base, symbol or
// the link's offset). Entry 0 is a bit pattern that is no code.
enum : uint32_t {
    // Zero on purpose: build() clears a table to 0, so slots that get no code read as this kind.
    kNoCode = 0,
    kLiteral = 1,
    kBase = 2,
    kEndOfBlock = 3,
    kLink = 4,
    // Length symbols 286 and 287 have codes but no length: reading one fails.
    kNoLength = 5,
};

constexpr uint32_t inflateEntry(uint32_t length, uint32_t kind, uint32_t extra, uint32_t value)
{
    // A 7-bit code for length symbol 266 (base 13, one extra bit) packs to 7 | 2 << 4 | 1 << 8 |
    // 13 << 16 = 0xD0127. The largest value, distance base 49153, still fits the upper 16 bits.
    return length | kind << 4 | extra << 8 | value << 16;
}
constexpr uint32_t entryLength(uint32_t e)
{
    return e & 15;
}
constexpr uint32_t entryKind(uint32_t e)
{
    return (e >> 4) & 15;
}
constexpr uint32_t entryExtra(uint32_t e)
{
    return (e >> 8) & 15;
}
constexpr uint32_t entryValue(uint32_t e)
{
    return e >> 16;
}

// Indexed by symbol - 257. Symbol 265 gives base 11 with one extra bit, so lengths 11 and 12;
// symbol 285 stands for 258 alone.
constexpr std::array<uint16_t, 29> kLengthBase { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35,
    43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258 };
constexpr std::array<uint8_t, 29> kLengthExtra { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
    4, 4, 4, 4, 5, 5, 5, 5, 0 };
// Symbols 30 and 31, reserved by RFC 1951, continue the table.
constexpr std::array<uint16_t, 32> kDistanceBase { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153 };
// The last code reaches 49153 + 2^14 - 1 = 65536, which is the distance kHistory has to cover.
constexpr std::array<uint8_t, 32> kDistanceExtra { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8,
    9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14 };
// The order in which a dynamic block sends the lengths of its code-length code. Symbols left off
// at the end keep length 0.
constexpr std::array<uint8_t, 19> kCodeLengthOrder { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2,
    14, 1, 15 };

// The farthest a copy reaches back (distance codes 30 and 31 included) and
// the longest copy: a window keeps the one and pauses short of the other.
constexpr size_t kHistory = 65536;
constexpr size_t kLongestCopy = 258;

uint32_t symbolEntry(uint32_t symbol, uint32_t length, uint32_t kind)
{
    // This kind is the alphabet number that build() passes in, not one of the entry kinds above.
    switch (kind) {
    case 0: // literal/length
        if (symbol < 256)
            return inflateEntry(length, kLiteral, 0, symbol);
        if (symbol == 256)
            return inflateEntry(length, kEndOfBlock, 0, 0);
        if (symbol <= 285)
            return inflateEntry(length, kBase, kLengthExtra[symbol - 257], kLengthBase[symbol - 257]);
        return inflateEntry(length, kNoLength, 0, 0);
    case 1: // distance
        return inflateEntry(length, kBase, kDistanceExtra[symbol], kDistanceBase[symbol]);
    default:
        // Code-length symbols 0 to 18 are stored as plain values, which readSymbol() hands back.
        return inflateEntry(length, kLiteral, 0, symbol);
    }
}

// Deflate packs Huffman codes from their highest bit, while the bit buffer is read from its
// lowest, so codes are turned round to serve as table indexes: the 3-bit code 011 becomes 110.
uint32_t reverseBits(uint32_t code, uint32_t n)
{
    uint32_t r = 0;
    for (uint32_t i = 0; i < n; ++i, code >>= 1)
        r = (r << 1) | (code & 1);
    return r;
}

inline uint64_t load64(const uint8_t* p)
{
    // The copy allows an unaligned address. refill() needs the first byte in the low bits, which
    // holds on a little-endian machine.
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// At least 56 bits in the buffer afterwards.
inline void refill(InflateDecoder::Bits& b)
{
    if (b.end - b.pos >= 8) {
        // The bits above the count are the next input bytes, so OR-ing them
        // in again at their place leaves them as they are.
        b.buffer |= load64(b.pos) << b.count;
        // Only whole bytes that fit are counted. With 20 bits held, (63 - 20) >> 3 = 5 bytes are
        // taken, and 20 | 56 = 60 = 20 + 40.
        b.pos += (63 - b.count) >> 3;
        b.count |= 56;
        return;
    }
    // Near the end, bytes are taken singly. Past the end the buffer is fed zero bits, counted in
    // missing, so that a lookup may look further ahead than the last byte.
    while (b.count < 56) {
        if (b.pos < b.end)
            b.buffer |= uint64_t(*b.pos++) << b.count;
        else
            b.missing += 8;
        b.count += 8;
    }
}

inline void dropBits(InflateDecoder::Bits& b, uint32_t n)
{
    b.buffer >>= n;
    b.count -= n;
}

inline uint32_t lookup(const InflateDecoder::Table& t, uint64_t buffer)
{
    const uint32_t* entries = t.entries.data();
    // The low rootBits bits pick the first entry. For longer codes it is a link, and the next
    // bits, as many as the link says, pick the entry in its second-level table.
    uint32_t e = entries[buffer & ((uint32_t(1) << t.rootBits) - 1)];
    if (entryKind(e) == kLink)
        e = entries[entryValue(e) + ((buffer >> t.rootBits) & ((uint32_t(1) << entryExtra(e)) - 1))];
    return e;
}

} // namespace

uint64_t InflateDecoder::consumedBits(const Bits& b) const
{
    // Bits loaded, real or padded, less those still in the buffer. At the start pos is 2 bytes in
    // and count 0, giving 16; after a refill it is 9 bytes in with 56 held, again 72 - 56 = 16.
    return uint64_t(b.pos - in_) * 8 + b.missing - b.count;
}

uint32_t InflateDecoder::getBits(uint32_t n)
{
    refill(bits_);
    // Keeps the farthest bit asked for so far, which storedHeader() needs. It can be ahead of the
    // consumed position, so it takes the maximum.
    fetchedBits_ = std::max(fetchedBits_, consumedBits(bits_) + n);
    const uint32_t v = uint32_t(bits_.buffer & ((uint64_t(1) << n) - 1));
    dropBits(bits_, n);
    return v;
}

int32_t InflateDecoder::readSymbol(const Table& table)
{
    refill(bits_);
    // Notes the table's longest code, not the length of the code found, because that many bits are
    // looked at to decide the symbol.
    fetchedBits_ = std::max(fetchedBits_, consumedBits(bits_) + table.longest);
    const uint32_t e = lookup(table, bits_.buffer);
    if (entryKind(e) == kNoCode)
        return -1;
    dropBits(bits_, entryLength(e));
    return int32_t(entryValue(e));
}

// Counts the codes of each length, checks that they form an accepted code, numbers them and then
// fills a root table with second-level tables behind it. Lengths must be at most 15 and count at
// most 320, the sizes of the arrays here. A refused code leaves the table untouched.
bool InflateDecoder::build(Table& table, const uint8_t* lengths, uint32_t count, Code kind)
{
    std::array<uint32_t, 16> perLength {};
    for (uint32_t i = 0; i < count; ++i)
        ++perLength[lengths[i]];
    perLength[0] = 0;
    uint32_t longest = 15;
    while (longest > 0 && perLength[longest] == 0)
        --longest;

    // Only complete prefix codes, and the two that RFC 1951 allows for
    // distances: none at all (the data is all literals), and one code of one
    // bit beside an unused one.
    int32_t left = 1;
    // left is the number of codes still free at length n. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 -
    // 2 = 0: complete. Three codes of one bit give 2 - 3 = -1, more than there are, and are
    // refused.
    for (uint32_t n = 1; n <= longest; ++n) {
        left = 2 * left - int32_t(perLength[n]);
        if (left < 0)
            return false;
    }
    if (left != 0) {
        const bool allowed = kind == Code::Distance && (longest == 0 || (longest == 1 && perLength[1] == 1));
        if (!allowed)
            return false;
    }

    // The arrays of 1024 below are sized for the largest limit, 2^10, and must grow with it.
    // Code-length codes are sent in 3 bits, so they are at most 7 long and need no second level.
    const uint32_t rootLimit = kind == Code::LiteralLength ? 10 : kind == Code::Distance ? 8 : 7;
    const uint32_t root = std::min(longest, rootLimit);
    const uint32_t rootSize = uint32_t(1) << root;

    std::array<uint32_t, 16> nextCode {};
    // The first code of a length follows the last of the shorter one, with a bit added. Lengths 1,
    // 2, 2 start at 0 and (0 + 1) << 1 = 2, giving the codes 0, 10 and 11.
    for (uint32_t n = 2; n <= longest; ++n)
        nextCode[n] = (nextCode[n - 1] + perLength[n - 1]) << 1;
    std::array<uint16_t, 320> reversed {};
    std::array<uint8_t, 1024> subBits {};
    for (uint32_t s = 0; s < count; ++s) {
        const uint32_t n = lengths[s];
        if (n == 0)
            continue;
        reversed[s] = uint16_t(reverseBits(nextCode[n]++, n));
        if (n > root) {
            // Long codes that share their first root bits share a second-level table, sized for
            // the longest of them: a 13-bit code behind a 10-bit root needs 3 bits, so 8 entries.
            uint8_t& bits = subBits[reversed[s] & (rootSize - 1)];
            bits = std::max<uint8_t>(bits, uint8_t(n - root));
        }
    }

    std::array<uint32_t, 1024> subOffset {};
    uint32_t size = rootSize;
    for (uint32_t p = 0; p < rootSize; ++p)
        if (subBits[p] != 0) {
            // Second-level tables lie one after another behind the root entries; their offsets go
            // into the value field of the links.
            subOffset[p] = size;
            size += uint32_t(1) << subBits[p];
        }
    // Clearing matters for the incomplete distance codes that are allowed. A single one-bit code
    // fills slot 0 and leaves slot 1 as no code; an empty alphabet has one slot, which is no code,
    // so using a distance fails.
    table.entries.assign(size, 0);
    table.rootBits = root;
    table.longest = longest;
    uint32_t* entries = table.entries.data();
    for (uint32_t p = 0; p < rootSize; ++p)
        if (subBits[p] != 0)
            entries[p] = inflateEntry(0, kLink, subBits[p], subOffset[p]);

    const uint32_t entryKindOf = kind == Code::LiteralLength ? 0 : kind == Code::Distance ? 1 : 2;
    for (uint32_t s = 0; s < count; ++s) {
        const uint32_t n = lengths[s];
        if (n == 0)
            continue;
        const uint32_t e = symbolEntry(s, n, entryKindOf);
        const uint32_t code = reversed[s];
        if (n <= root) {
            // The bits above a short code belong to whatever follows, so each index that ends in
            // the code gets the entry: a 3-bit code in a 10-bit root fills 128 slots.
            for (uint32_t i = code; i < rootSize; i += uint32_t(1) << n)
                entries[i] = e;
        } else {
            const uint32_t p = code & (rootSize - 1);
            uint32_t* sub = entries + subOffset[p];
            const uint32_t subSize = uint32_t(1) << subBits[p];
            // The root bits are already used up, so the index is the rest of the code, repeated in
            // steps of 2^(n - root).
            for (uint32_t i = code >> root; i < subSize; i += uint32_t(1) << (n - root))
                sub[i] = e;
        }
    }
    return true;
}

bool InflateDecoder::buildFixed()
{
    // The fixed tables don't depend on the data, so they are built at first use and kept for later
    // streams.
    if (fixedBuilt_)
        return true;
    // Symbols 286 and 287 are included because the code is complete only with them: 152/256 +
    // 112/512 + 24/128 = 1. The 32 distance codes of 5 bits are there for the same reason.
    std::array<uint8_t, 288> lit {};
    std::fill(lit.begin(), lit.begin() + 144, 8);
    std::fill(lit.begin() + 144, lit.begin() + 256, 9);
    std::fill(lit.begin() + 256, lit.begin() + 280, 7);
    std::fill(lit.begin() + 280, lit.end(), 8);
    std::array<uint8_t, 32> dist;
    dist.fill(5);
    fixedBuilt_ = build(fixedLit_, lit.data(), 288, Code::LiteralLength)
        && build(fixedDist_, dist.data(), 32, Code::Distance);
    return fixedBuilt_;
}

bool InflateDecoder::buildDynamic()
{
    // The largest counts are 288 and 32, together 320, the size of the lengths array below.
    const uint32_t hlit = getBits(5) + 257;
    const uint32_t hdist = getBits(5) + 1;
    const uint32_t hclen = getBits(4) + 4;
    std::array<uint8_t, 19> codeLengths {};
    for (uint32_t i = 0; i < hclen; ++i)
        codeLengths[kCodeLengthOrder[i]] = uint8_t(getBits(3));
    Table codeLengthTable;
    if (!build(codeLengthTable, codeLengths.data(), 19, Code::CodeLength))
        return false;

    std::array<uint8_t, 320> lengths {};
    const uint32_t total = hlit + hdist;
    uint32_t j = 0;
    // Literal and distance lengths arrive as one sequence, so a repeat may run from the first
    // alphabet into the second.
    while (j < total) {
        const int32_t symbol = readSymbol(codeLengthTable);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[j++] = uint8_t(symbol);
            continue;
        }
        uint8_t value = 0;
        uint32_t repeat;
        // Symbol 16 repeats the previous length 3 to 6 times and so can't come first; 17 writes 3
        // to 10 zeros and 18 writes 11 to 138.
        if (symbol == 16) {
            if (j == 0)
                return false;
            value = lengths[j - 1];
            repeat = 3 + getBits(2);
        } else if (symbol == 17) {
            repeat = 3 + getBits(3);
        } else {
            repeat = 11 + getBits(7);
        }
        // A repeat beyond the announced total is bad data; this check also keeps the fill inside
        // the array.
        if (j + repeat > total)
            return false;
        std::fill_n(lengths.begin() + j, repeat, value);
        j += repeat;
    }
    return build(lit_, lengths.data(), hlit, Code::LiteralLength)
        && build(dist_, lengths.data() + hlit, hdist, Code::Distance);
}

bool InflateDecoder::storedHeader()
{
    // The byte-at-a-time reader's input position decides whether the block's
    // header fits: it must lie more than 4 bytes before the last input byte.
    const uint64_t fetchedBytes = (fetchedBits_ + 7) / 8;
    // With only the first 3 header bits read, 19 bits round up to byte 3, so at least 8 input
    // bytes are required. This position is never before the header's start, so the check also
    // keeps the four reads below inside the input.
    const uint64_t position = std::max<uint64_t>(2, std::min<uint64_t>(inSize_, fetchedBytes));
    if (position + 5 > inSize_)
        return false;
    // The header starts at the byte after the one the block type ended in.
    size_t p = size_t((consumedBits(bits_) + 7) / 8);
    // The length comes low byte first, followed by its complement: 5 is paired with 0xFFFA.
    const uint32_t len = in_[p] | uint32_t(in_[p + 1]) << 8;
    const uint32_t nlen = in_[p + 2] | uint32_t(in_[p + 3]) << 8;
    if (len != (~nlen & 0xFFFF))
        return false;
    p += 4;
    // The whole block must fit both the remaining input and the remaining output limit. A Huffman
    // block is instead cut off at the limit.
    if (len > inSize_ - p || len > limit_ - base_ - outPos_)
        return false;
    storedFrom_ = in_ + p;
    storedLeft_ = len;
    p += len;
    // Bit reading resumes behind the stored bytes. The buffer may already hold some of them, so it
    // is emptied, and the fetched position is set to the same place.
    bits_.pos = in_ + p;
    bits_.buffer = 0;
    bits_.count = 0;
    bits_.missing = 0;
    fetchedBits_ = uint64_t(p) * 8;
    return true;
}

InflateDecoder::Block InflateDecoder::storedData()
{
    // Copies what the window has room for; the rest waits in storedFrom_ and storedLeft_ for the
    // next call. An empty block ends at once.
    const size_t n = std::min(storedLeft_, outSize_ - outPos_);
    if (n != 0)
        std::memcpy(out_ + outPos_, storedFrom_, n);
    outPos_ += n;
    storedFrom_ += n;
    storedLeft_ -= n;
    return storedLeft_ == 0 ? Block::Ended : Block::Paused;
}

// Decodes symbols until the block ends, the output limit is reached, the data is bad or the window
// needs to slide. It pauses only between symbols, so the saved bit and output positions are enough
// to go on.
InflateDecoder::Block InflateDecoder::huffmanBlock(const Table& lit, const Table& dist)
{
    // Local copies, so that writes to the output (which may alias anything)
    // leave them in registers.
    Bits b = bits_;
    uint8_t* const out = out_;
    // Where the output ends in the window; short of the window's end a symbol
    // starts only where the longest copy still fits.
    const uint64_t toLimit = limit_ - base_;
    const bool limitInWindow = toLimit <= outSize_;
    const size_t outSize = limitInWindow ? size_t(toLimit) : outSize_;
    // When the limit lies beyond the window, the window is larger than kHistory, so the
    // subtraction can't wrap. Up to this position there is room for a copy of 258 bytes.
    const size_t pauseAfter = limitInWindow ? SIZE_MAX : outSize_ - kLongestCopy;
    const uint64_t base = base_;
    size_t outPos = outPos_;
    // A plain break out of the loop therefore means bad data; the other exits set their own result
    // first.
    Block result = Block::Failed;
    const uint32_t* litEntries = lit.entries.data();
    const uint64_t litMask = (uint64_t(1) << lit.rootBits) - 1;
    const uint32_t litRoot = lit.rootBits;

    for (;;) {
        if (outPos > pauseAfter) {
            result = Block::Paused;
            break;
        }
        refill(b);
        uint32_t e = litEntries[b.buffer & litMask];
        if (entryKind(e) == kLink)
            e = litEntries[entryValue(e) + ((b.buffer >> litRoot) & ((uint32_t(1) << entryExtra(e)) - 1))];
        const uint32_t kind = entryKind(e);
        if (kind == kLiteral) {
            // A literal with no room left ends the stream as full, not as failed. Output filled
            // exactly by literals gets this far, so an end-of-block code right after it is still
            // read normally.
            if (outPos == outSize) {
                full_ = true;
                result = Block::Ended;
                break;
            }
            out[outPos++] = uint8_t(entryValue(e));
            dropBits(b, entryLength(e));
            continue;
        }
        if (kind == kEndOfBlock) {
            // Literals don't record their position in the loop: this code comes after them in the
            // input and reaches further with the same longest length.
            fetchedBits_ = std::max(fetchedBits_, consumedBits(b) + lit.longest);
            dropBits(b, entryLength(e));
            result = Block::Ended;
            break;
        }
        if (kind != kBase)
            break;
        dropBits(b, entryLength(e));
        // 56 bits were there: 15 + 5 for the length leave enough for the
        // distance's 15 + 14.
        const uint32_t extra = entryExtra(e);
        // Base plus extra bits: base 13 with one extra bit set gives length 14.
        const uint32_t length = entryValue(e) + uint32_t(b.buffer & ((uint64_t(1) << extra) - 1));
        dropBits(b, extra);

        fetchedBits_ = std::max(fetchedBits_, consumedBits(b) + dist.longest);
        const uint32_t d = lookup(dist, b.buffer);
        if (entryKind(d) != kBase)
            break;
        dropBits(b, entryLength(d));
        const uint32_t dExtra = entryExtra(d);
        const size_t distance = entryValue(d) + uint32_t(b.buffer & ((uint64_t(1) << dExtra) - 1));
        dropBits(b, dExtra);

        const size_t space = outSize - outPos;
        if (space == 0) {
            full_ = true;
            result = Block::Ended;
            break;
        }
        // A reference before the first output byte is bad data.
        if (distance > base + outPos)
            break;
        // A copy that crosses the output limit is cut to the space left.
        const size_t n = std::min<size_t>(length, space);
        uint8_t* dst = out + outPos;
        const uint8_t* src = dst - distance;
        if (distance >= n) {
            std::memcpy(dst, src, n);
        } else if (distance == 1) {
            // Distance 1 repeats the last byte n times.
            std::memset(dst, *src, n);
        } else if (distance >= 8) {
            // Each 8-byte piece reads bytes written before it.
            size_t i = 0;
            for (; i + 8 <= n; i += 8)
                std::memcpy(dst + i, src + i, 8);
            for (; i < n; ++i)
                dst[i] = src[i];
        } else {
            // For distances 2 to 7 the source overlaps bytes written in this very copy, so it must
            // go byte by byte: distance 3 after abc yields abcabc.
            for (size_t i = 0; i < n; ++i)
                dst[i] = src[i];
        }
        outPos += n;
        // A copy that reaches the limit ends decoding here, without looking for the end-of-block
        // code.
        if (outPos == outSize && limitInWindow) {
            full_ = true;
            result = Block::Ended;
            break;
        }
    }
    bits_ = b;
    outPos_ = outPos;
    return result;
}

void InflateDecoder::start(uint8_t* window, size_t windowSize, uint64_t limit, std::span<const uint8_t> in)
{
    out_ = window;
    outSize_ = windowSize;
    outPos_ = 0;
    base_ = 0;
    limit_ = limit;
    full_ = false;
    storedLeft_ = 0;
    // Shorter than its header: the first block reads as a stored block with
    // no room for its own header.
    if (in.size() < 2) {
        // The input fields are not set on this path; run() returns at once for a failed stage and
        // so doesn't touch them.
        stage_ = Stage::Failed;
        return;
    }
    in_ = in.data();
    inSize_ = in.size();
    // The two header bytes are skipped without being looked at, and the fetched position starts
    // behind them at bit 16.
    bits_ = Bits { in_ + 2, in_ + inSize_, 0, 0, 0 };
    fetchedBits_ = 16;
    stage_ = Stage::BlockHeader;
}

// A call starts either at a block header or in the middle of a paused block, in which case the
// header part is passed over and the same tables are used again.
void InflateDecoder::run()
{
    while (stage_ != Stage::Ended && stage_ != Stage::Failed) {
        if (stage_ == Stage::BlockHeader) {
            final_ = getBits(1) == 1;
            const uint32_t type = getBits(2);
            // Block type 3 matches neither branch, so ok stays false and the stream fails.
            bool ok = false;
            if (type == 0) {
                ok = storedHeader();
                stage_ = Stage::Stored;
            } else if (type == 1 || type == 2) {
                fixedBlock_ = type == 1;
                ok = fixedBlock_ ? buildFixed() : buildDynamic();
                stage_ = Stage::Huffman;
            }
            if (!ok) {
                stage_ = Stage::Failed;
                return;
            }
        }
        const Block block = stage_ == Stage::Stored ? storedData()
            : fixedBlock_                           ? huffmanBlock(fixedLit_, fixedDist_)
                                                    : huffmanBlock(lit_, dist_);
        // The stage is left as it is, so the next call continues this block.
        if (block == Block::Paused)
            return;
        if (block == Block::Failed)
            stage_ = Stage::Failed;
        else
            stage_ = full_ || final_ ? Stage::Ended : Stage::BlockHeader;
    }
}

// The buffer is the whole window and its size is the limit, so decoding doesn't pause. True means
// that the last block ended or the buffer was filled; bytes behind a shorter stream's output keep
// their old contents.
bool InflateDecoder::Inflate(std::span<uint8_t> out, std::span<const uint8_t> in)
{
    start(out.data(), out.size(), out.size(), in);
    run();
    return stage_ == Stage::Ended;
}

void InflateDecoder::Begin(std::span<const uint8_t> in, size_t limit)
{
    // The window is written before it is read: it needs no clearing.
    const size_t size = std::max<size_t>(1, std::min<size_t>(limit, kHistory + windowSpan_));
    // An earlier window that is big enough is reused, but start() still gets size, not the larger
    // allocation, so the limit test in huffmanBlock() works on the intended span.
    if (size > windowSize_) {
        window_ = std::make_unique_for_overwrite<uint8_t[]>(size);
        windowSize_ = size;
    }
    start(window_.get(), size, limit, in);
    readPos_ = 0;
}

// Moves the last 65536 bytes to the front to make room. With outPos_ at 70000, 4464 bytes drop
// out, base_ grows by 4464 and outPos_ becomes 65536. Both callers have readPos_ equal to outPos_
// here, so no unread byte is lost.
void InflateDecoder::slide()
{
    if (outPos_ <= kHistory)
        return;
    std::memmove(out_, out_ + outPos_ - kHistory, kHistory);
    base_ += outPos_ - kHistory;
    readPos_ -= std::min(readPos_, outPos_ - kHistory);
    outPos_ = kHistory;
}

bool InflateDecoder::Read(uint8_t* dst, size_t n)
{
    while (n > 0) {
        // Decoded bytes are handed out before the stage is looked at, so output made ahead of an
        // error is still delivered.
        if (readPos_ < outPos_) {
            const size_t k = std::min(n, outPos_ - readPos_);
            std::memcpy(dst, out_ + readPos_, k);
            dst += k;
            n -= k;
            readPos_ += k;
            continue;
        }
        // dst may have been partly filled by then.
        if (stage_ == Stage::Failed)
            return false;
        if (stage_ == Stage::Ended) {
            // A stream that ends early reads as zeros from there on, and this counts as success.
            std::memset(dst, 0, n);
            return true;
        }
        slide();
        run();
    }
    return true;
}

// Decodes the rest only to learn whether the stream ends properly. Unread output is given up by
// moving readPos_ forward, which lets the window slide.
bool InflateDecoder::Finish()
{
    while (stage_ != Stage::Ended && stage_ != Stage::Failed) {
        readPos_ = outPos_;
        slide();
        run();
    }
    return stage_ == Stage::Ended;
}

} // namespace picta
