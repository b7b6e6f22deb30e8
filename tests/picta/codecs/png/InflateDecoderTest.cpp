// The own inflate decoder against zlib's uncompress, and on hand-made streams
// for the cases that no compressor writes.
#include "picta/codecs/InflateDecoder.h"
#include "DeflateStreams.h"
#include "picta/codecs/modParsers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>

using namespace png_test;
using picta::InflateDecoder;

namespace {

// The file's first `limit` bytes.
std::vector<uint8_t> fileBytes(const std::string& path, size_t limit = 512 * 1024)
{
    // A file that cannot be opened gives no bytes: the read fails, gcount() is 0 and the vector
    // shrinks to empty. A file longer than the limit is cut there without notice.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(limit));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// Calls f once for each index in rising order. The generators that draw from an mt19937 rely on
// that order to give the same bytes on each run.
std::vector<uint8_t> made(size_t n, const std::function<uint8_t(size_t)>& f)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = f(i);
    return v;
}

struct NamedData {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<NamedData> inflateCorpus()
{
    // The fixed seed makes the corpus repeatable. The entries below are built in the order written
    // and share this generator, so a new entry that draws from it changes the random data of those
    // after it.
    std::mt19937 rng(7);
    return {
        { "empty", {} },
        { "one byte", { 42 } },
        { "random", made(150000, [&](size_t) { return uint8_t(rng()); }) },
        { "few symbols", made(120000, [&](size_t) { return uint8_t("abcd"[rng() % 4]); }) },
        { "one byte repeated", std::vector<uint8_t>(300000, 0xEE) },
        { "period 5", made(100000, [](size_t i) { return uint8_t(i % 5 * 37); }) },
        { "period 12", made(100000, [](size_t i) { return uint8_t(i % 12 + (i / 4096) % 3); }) },
        // Filtered rows of a screen-like picture: flat runs, edges, gradients.
        { "picture rows",
            made(400000,
                [](size_t i) {
                    // Rows are 1601 bytes: a filter byte of 1 at x = 0, then 1600 bytes of data.
                    // These fall into cells 97 wide and 31 high, and one cell in five holds (x *
                    // y) % 7 while the others are 0.
                    const size_t x = i % 1601, y = i / 1601;
                    return uint8_t(x == 0 ? 1 : (x / 97 + y / 31) % 5 == 0 ? (x * y) % 7 : 0);
                }) },
        { "source text", fileBytes(std::string(CAPSILO_SOURCE_DIR) + "/picta/codecs/InflateDecoder.cpp") },
        { "program binary", fileBytes(std::string(CAPSILO_PROGRAM_DIR) + "/tests/test_picta_png") },
    };
}

// Each corpus entry is packed with each setting, then unpacked by uncompress as the reference and
// by the own decoder. The settings steer zlib to different block contents: level 0 stores, Z_FIXED
// keeps out dynamic codes, Z_HUFFMAN_ONLY keeps out copies, and Z_RLE limits copies to distance 1.
TEST(InflateDecoder, DecodesWhatUncompressDecodesAtEveryLevelAndStrategy)
{
    struct Setting {
        const char* name;
        int level;
        int strategy;
        size_t flushEvery;
    };
    const Setting settings[] = {
        { "level 0", 0, Z_DEFAULT_STRATEGY, 0 },
        { "level 1", 1, Z_DEFAULT_STRATEGY, 0 },
        { "level 6", 6, Z_DEFAULT_STRATEGY, 0 },
        { "level 9", 9, Z_DEFAULT_STRATEGY, 0 },
        { "fixed codes", 6, Z_FIXED, 0 },
        { "Huffman only", 9, Z_HUFFMAN_ONLY, 0 },
        { "runs only", 6, Z_RLE, 0 },
        // Full flushes end blocks with empty stored blocks.
        { "full flushes", 6, Z_DEFAULT_STRATEGY, 7777 },
    };
    for (const auto& data : inflateCorpus()) {
        // The last two entries come from files on disk. Without this check a wrong path would give
        // empty data, and the comparisons below would pass on nothing.
        ASSERT_TRUE(data.name == "empty" || !data.bytes.empty()) << data.name;
        for (const auto& s : settings) {
            const auto stream = zlibCompress(data.bytes, s.level, s.strategy, s.flushEvery);
            std::vector<uint8_t> expected(data.bytes.size());
            uLongf expectedSize = uLongf(expected.size());
            ASSERT_EQ(uncompress(expected.data(), &expectedSize, stream.data(), uLong(stream.size())), Z_OK);

            std::vector<uint8_t> out(data.bytes.size());
            InflateDecoder decoder;
            EXPECT_TRUE(decoder.Inflate(out, stream)) << data.name << ", " << s.name;
            // The position is checked apart from the bytes because much of the corpus is zeros: a
            // decoder that stopped early could still leave a zeroed buffer that looks right.
            EXPECT_EQ(decoder.outputPosition(), expectedSize) << data.name << ", " << s.name;
            EXPECT_TRUE(out == expected) << data.name << ", " << s.name;
        }
    }
}

TEST(InflateDecoder, StopsAtTheOutputSizeAndLeavesUnproducedBytesAlone)
{
    // Entry 7 is "picture rows", 400000 bytes. The index counts from the top of the corpus list,
    // so an entry put in before it silently changes the data used here.
    const auto data = inflateCorpus()[7].bytes;
    for (const int level : { 0, 9 }) {
        const auto stream = zlibCompress(data, level, Z_DEFAULT_STRATEGY);
        // The first three sizes cut the output short; the last leaves 100 bytes over. With Huffman
        // blocks (level 9) the decoder may stop in the middle of a block and still succeed.
        for (const size_t size : { size_t(1), size_t(1000), data.size() - 1, data.size() + 100 }) {
            std::vector<uint8_t> out(size);
            InflateDecoder decoder;
            const bool ok = decoder.Inflate(out, stream);
            const size_t produced = std::min(size, data.size());
            if (level == 0 && size < data.size()) {
                // A stored block that does not fit the output is an error.
                EXPECT_FALSE(ok) << size;
                continue;
            }
            EXPECT_TRUE(ok) << "level " << level << ", size " << size;
            EXPECT_EQ(decoder.outputPosition(), produced);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + ptrdiff_t(produced), data.begin())) << size;
            // The buffer starts as zeros, so a nonzero byte here means that the decoder wrote past
            // what it produced. The range is empty unless the buffer is larger than the data.
            EXPECT_TRUE(
                std::all_of(out.begin() + ptrdiff_t(produced), out.end(), [](uint8_t b) { return b == 0; }));
        }
    }
}

// Fixed-Huffman literals, then a copy of `length` (3..10) from `distance` (1..4).
void fixedCopy(BitWriter& w, int length, int distanceSymbol, int distanceExtra = 0, int extraBits = 0)
{
    // Symbols 257 to 264 stand for lengths 3 to 10 and carry no extra bits, which is why none are
    // written. Length 6, for instance, is symbol 260; a length from 11 up would need extra bits
    // here.
    w.fixedSymbol(257 + length - 3);
    // Distance symbols in a fixed block are plain 5-bit codes, followed by their extra bits.
    // Symbol 4 starts at distance 5 with one extra bit, so an extra value of 1 gives distance 6.
    w.code(uint32_t(distanceSymbol), 5);
    w.bits(uint32_t(distanceExtra), extraBits);
}

// Writes the block header, the final bit and then type 1 for fixed codes, before the text. With
// endBlock false the block stays open, so that a caller can add copies with fixedCopy and must
// then write symbol 256 itself.
void fixedText(BitWriter& w, const std::string& text, bool final, bool endBlock = true)
{
    w.bits(final ? 1 : 0, 1);
    w.bits(1, 2);
    // The cast keeps characters from 0x80 up from becoming negative symbols where char is signed.
    for (const char c : text)
        w.fixedSymbol(uint8_t(c));
    if (endBlock)
        w.fixedSymbol(256);
}

// The text's bytes, then zeros up to `size`.
std::vector<uint8_t> bytesOf(const std::string& s, size_t size = 0)
{
    std::vector<uint8_t> v(s.begin(), s.end());
    // A size below the text's length does not cut the text, so the default of 0 gives just the
    // text.
    v.resize(std::max(size, v.size()));
    return v;
}

// Literal/length code lengths: `lengths` for the given symbols, 0 elsewhere.
std::vector<int> litLengths(std::initializer_list<std::pair<int, int>> lengths, size_t count = 257)
{
    // The count must be at least 257, since a dynamic header stores the number of literal/length
    // codes less 257. The default ends with the end-of-block symbol 256.
    std::vector<int> v(count);
    for (const auto& [s, l] : lengths)
        v[size_t(s)] = l;
    return v;
}

// Outcome of a decode in pieces: ok holds only if each Read and the closing Finish succeeded.
struct Streamed {
    bool ok = true;
    std::vector<uint8_t> bytes;
};

// The decoder's stream of `limit` bytes read `piece` bytes at a time.
Streamed readStream(InflateDecoder& decoder, const std::vector<uint8_t>& stream, size_t limit, size_t piece)
{
    Streamed s;
    // The filling is not 0 on purpose. Where a stream ends early the expected bytes are zeros, so
    // Read has to write those zeros itself; a byte that it skipped would show as 0xAA.
    s.bytes.assign(limit, 0xAA);
    decoder.Begin(stream, limit);
    // The last piece is shortened to what remains up to the limit. The first failing Read ends the
    // loop, and Finish is then not called.
    for (size_t at = 0; at < limit && s.ok; at += piece)
        s.ok = decoder.Read(s.bytes.data() + at, std::min(piece, limit - at));
    s.ok = s.ok && decoder.Finish();
    return s;
}

struct HandMade {
    const char* name;
    // The stream is built only when the case runs. Some of these functions capture the test's
    // locals by reference, so the table must not outlive the test body.
    std::function<std::vector<uint8_t>()> stream;
    size_t outSize;
    bool ok;
    std::vector<uint8_t> out; // the whole output buffer afterwards
};

TEST(InflateDecoder, HandMadeStreams)
{
    // 'a' 1 bit, end of block 2 bits, length 3 (symbol 257) 2 bits.
    const auto aEndCopy = litLengths({ { 'a', 1 }, { 256, 2 }, { 257, 2 } }, 258);
    // The lengths 1, 2, 2 fill the code space exactly (1/2 + 1/4 + 1/4). The canonical codes are 0
    // for 'a', 10 for symbol 256 and 11 for symbol 257.
    const auto aCodes = canonicalCodes(aEndCopy);
    const std::vector<uint8_t> pattern = made(40000, [](size_t i) { return uint8_t(i * 7 % 251); });
    // Expected output of the distance 32769 case: the pattern and three bytes copied from that far
    // back. The vector grows with each step, so the source indexes are 7231, 7232 and 7233.
    // Neighbouring pattern bytes differ, so a distance wrong by one would show.
    std::vector<uint8_t> patternCopied = pattern;
    for (int i = 0; i < 3; ++i)
        patternCopied.push_back(pattern[patternCopied.size() - 32769]);
    // A dynamic block of an end-of-block code of 1 bit whose longest code has 15.
    std::vector<int> deep(257);
    // 'a' to 'm' get the lengths 2 to 14, and 'o' and 'p' get 15. The sum 1/2 + 1/4 + ... +
    // 1/16384 + 2/32768 is exactly 1, so the code is complete and the decoder has no reason to
    // refuse it.
    deep[256] = 1;
    for (int n = 2; n <= 14; ++n)
        deep[size_t('a' + n - 2)] = n;
    deep['o'] = deep['p'] = 15;

    const std::vector<HandMade> cases = {
        { "stored abc decodes whatever the header bytes and without checksum",
            [] {
                BitWriter w;
                w.stored(bytesOf("abc"), true);
                auto b = w.bytes();
                // 0xFF 0x00 is no valid zlib header: the method nibble is 15 instead of 8, and
                // 0xFF00 is not a multiple of 31. Success shows that the decoder skips these two
                // bytes unread.
                b[0] = 0xFF;
                b[1] = 0x00;
                return b;
            },
            3, true, bytesOf("abc") },
        { "stored abc with its checksum",
            [] {
                BitWriter w;
                w.stored(bytesOf("abc"), true);
                // The Adler-32 of "abc", high byte first. The low sum is 1 + 97 + 98 + 99 = 295
                // (0x0127) and the high sum 98 + 196 + 295 = 589 (0x024D).
                for (const uint8_t b : { 0x02, 0x4D, 0x01, 0x27 })
                    w.byte(b);
                return w.bytes();
            },
            3, true, bytesOf("abc") },
        { "stored block whose NLEN is no complement fails",
            [] {
                BitWriter w;
                w.stored(bytesOf("abc"), true, false);
                return w.bytes();
            },
            3, false, { 0, 0, 0 } },
        { "block type 3 fails",
            [] {
                BitWriter w;
                w.bits(1, 1);
                w.bits(3, 2);
                // Further input, so that the failure comes from the block type and not from a lack
                // of bits.
                w.bits(0, 16);
                return w.bytes();
            },
            3, false, { 0, 0, 0 } },
        { "one fixed block",
            [] {
                BitWriter w;
                fixedText(w, "hello ", false, false);
                fixedCopy(w, 6, 4, 1, 1); // distance 6
                w.fixedSymbol(256);
                fixedText(w, "!", true);
                return w.bytes();
            },
            13, true, bytesOf("hello hello !") },
        { "the same in three fixed blocks",
            [] {
                BitWriter w;
                fixedText(w, "hel", false);
                fixedText(w, "lo ", false, false);
                // The copy lies in the second block but starts at the 'h' that the first one
                // wrote. Copies reach over block borders, so a new block must not reset the
                // history.
                fixedCopy(w, 6, 4, 1, 1);
                w.fixedSymbol(256);
                fixedText(w, "!", true);
                return w.bytes();
            },
            13, true, bytesOf("hello hello !") },
        { "empty stored block at the very end fails",
            [] {
                BitWriter w;
                fixedText(w, "ab", false);
                // The two literals already fill the output, yet decoding goes on: the end-of-block
                // symbol is read, then this block's header. With no byte behind that header the
                // result is failure; the next cases add bytes there and succeed.
                w.stored({}, true);
                return w.bytes();
            },
            2, false, bytesOf("ab") },
        { "empty stored block followed by the checksum",
            [] {
                BitWriter w;
                fixedText(w, "ab", false);
                w.stored({}, true);
                // The Adler-32 of "ab" would be 0x012600C4, not 0, so success also shows that the
                // checksum's value is not compared.
                for (int i = 0; i < 4; ++i)
                    w.byte(0);
                return w.bytes();
            },
            2, true, bytesOf("ab") },
        { "stored block after a fixed block with one byte to spare",
            [] {
                BitWriter w;
                fixedText(w, "ab", false);
                w.stored({}, true);
                w.byte(0);
                return w.bytes();
            },
            2, true, bytesOf("ab") },
        // The end-of-block read looked 15 bits ahead, a byte more than the
        // stored header needs, and that byte counts against the spare one.
        { "the same after a block whose longest code is 15 bits fails",
            [&] {
                BitWriter w;
                DynamicHeader { deep, { 0 } }.write(w, false);
                // The end-of-block code is all this block holds, so no output is produced and the
                // expected buffer stays at zeros.
                w.code(canonicalCodes(deep)[256], 1);
                w.stored({}, true);
                w.byte(0);
                return w.bytes();
            },
            2, false, { 0, 0 } },
        { "single distance code of one bit",
            [&] {
                BitWriter w;
                // A lone distance code of one bit leaves half the code space unused, but deflate
                // allows it for streams with a single distance. Here 'a' and a copy of 3 from
                // distance 1 give "aaaa".
                DynamicHeader { aEndCopy, { 1 } }.write(w, true);
                w.code(aCodes['a'], 1);
                w.code(aCodes[257], 2);
                w.bits(0, 1); // distance code 0: distance 1
                w.code(aCodes[256], 2);
                return w.bytes();
            },
            4, true, bytesOf("aaaa") },
        { "reading the unused distance code fails",
            [&] {
                BitWriter w;
                DynamicHeader { aEndCopy, { 1 } }.write(w, true);
                w.code(aCodes['a'], 1);
                w.code(aCodes[257], 2);
                // Distance symbol 0 owns the code 0, so a 1 bit matches nothing. The 'a' before it
                // has been written by then and stays in the buffer.
                w.bits(1, 1);
                w.code(aCodes[256], 2);
                return w.bytes();
            },
            4, false, bytesOf("a", 4) },
        { "no distance codes: literals decode",
            [&] {
                BitWriter w;
                // A single distance length of 0 is how deflate says that a block has no distances.
                // That is an error only once a length symbol asks for one, as the case after this
                // shows.
                DynamicHeader { aEndCopy, { 0 } }.write(w, true);
                w.code(aCodes['a'], 1);
                w.code(aCodes['a'], 1);
                w.code(aCodes[256], 2);
                return w.bytes();
            },
            2, true, bytesOf("aa") },
        { "no distance codes: a length fails",
            [&] {
                BitWriter w;
                DynamicHeader { aEndCopy, { 0 } }.write(w, true);
                w.code(aCodes['a'], 1);
                w.code(aCodes[257], 2);
                w.code(aCodes[256], 2);
                return w.bytes();
            },
            4, false, bytesOf("a", 4) },
        { "distance code of one code of two bits fails",
            [&] {
                BitWriter w;
                // The exception for an incomplete distance code covers one bit only. The block is
                // refused for its header, although its data would use no distance.
                DynamicHeader { aEndCopy, { 2 } }.write(w, true);
                w.code(aCodes[256], 2);
                return w.bytes();
            },
            1, false, { 0 } },
        { "one literal/length code of one bit fails",
            [] {
                BitWriter w;
                // The literal/length code does not get the exception that a lone distance code
                // has. The two 1-bit distance codes are complete, here and in the next two cases,
                // so the refusal can come only from the literal/length code.
                DynamicHeader { litLengths({ { 256, 1 } }), { 1, 1 } }.write(w, true);
                w.bits(0, 1);
                return w.bytes();
            },
            1, false, { 0 } },
        { "over-subscribed literal/length code fails",
            [] {
                BitWriter w;
                // Three codes of one bit need 3/2 of the code space.
                DynamicHeader { litLengths({ { 'a', 1 }, { 'b', 1 }, { 256, 1 } }), { 1, 1 } }.write(w, true);
                w.bits(0, 8);
                return w.bytes();
            },
            1, false, { 0 } },
        { "incomplete literal/length code fails",
            [] {
                BitWriter w;
                // Lengths 1 and 2 fill only 3/4 of the code space.
                DynamicHeader { litLengths({ { 'a', 1 }, { 256, 2 } }), { 1, 1 } }.write(w, true);
                w.bits(0, 8);
                return w.bytes();
            },
            1, false, { 0 } },
        { "a repeat at the first code length fails",
            [] {
                BitWriter w;
                DynamicHeader h { litLengths({}), { 1 } };
                // Symbol 16 repeats the previous code length, and at the first position there is
                // none.
                h.lengthSymbols = { { 16, 0 } };
                h.write(w, true);
                w.bits(0, 16);
                return w.bytes();
            },
            1, false, { 0 } },
        { "a repeat past the last code length fails",
            [] {
                BitWriter w;
                DynamicHeader h { litLengths({}), { 1 } }; // 258 lengths
                // Symbol 18 with extra value 127 stands for 138 zeros. The first leaves 258 - 138
                // = 120 lengths to fill, so the second already runs past the end.
                h.lengthSymbols = { { 18, 127 }, { 18, 127 }, { 1, 0 }, { 18, 0 } };
                h.write(w, true);
                w.bits(0, 16);
                return w.bytes();
            },
            1, false, { 0 } },
        { "a copy from before the first byte fails",
            [] {
                BitWriter w;
                fixedText(w, "a", true, false);
                fixedCopy(w, 3, 1); // distance 2
                w.fixedSymbol(256);
                return w.bytes();
            },
            4, false, bytesOf("a", 4) },
        { "distance code 30 reaches 32769 bytes back",
            [&] {
                BitWriter w;
                // The 40000 bytes give the copy a history longer than 32769 bytes and still fit
                // one stored block, whose length field ends at 65535.
                w.stored(pattern, false);
                fixedText(w, "", true, false);
                // Distance symbol 29 ends at 32768. The decoder is expected to take symbol 30 as
                // the next range, starting at 32769 with 14 extra bits, all 0 here.
                fixedCopy(w, 3, 30, 0, 14);
                w.fixedSymbol(256);
                return w.bytes();
            },
            patternCopied.size(), true, patternCopied },
        { "length symbol 286 fails",
            [] {
                BitWriter w;
                fixedText(w, "ab", true, false);
                // The fixed code has a bit pattern for symbol 286, but no length belongs to it.
                // The output has room for a third byte, so the failure is not a matter of space.
                w.fixedSymbol(286);
                w.bits(0, 16);
                return w.bytes();
            },
            3, false, bytesOf("ab", 3) },
        { "a literal past a full output stops with success",
            [] {
                BitWriter w;
                // The output holds two bytes. 'c' is decoded, finds no room and ends the decoding
                // with success.
                fixedText(w, "abc", false);
                w.bits(3, 3); // a block of type 3 that is never read
                return w.bytes();
            },
            2, true, bytesOf("ab") },
        { "a copy that fills the output stops with success",
            [] {
                BitWriter w;
                fixedText(w, "a", false, false);
                fixedCopy(w, 3, 0);
                // Symbol 286 would fail if it were read. A copy that fills the output therefore
                // ends decoding at once, whereas after a literal that fills it the next symbol is
                // still read.
                w.fixedSymbol(286);
                return w.bytes();
            },
            4, true, bytesOf("aaaa") },
        { "a stream that ends early leaves the rest 0",
            [] {
                BitWriter w;
                fixedText(w, "ab", true);
                return w.bytes();
            },
            4, true, bytesOf("ab", 4) },
        { "missing bits read as 0: the end-of-block code, then a stored block without room",
            [] {
                BitWriter w;
                // Neither an end-of-block symbol nor a final block is written. In the fixed code
                // seven 0 bits are symbol 256, and three more 0 bits are the header of a stored
                // block that is not final, for which no input is left.
                fixedText(w, "ab", false, false);
                return w.bytes();
            },
            4, false, bytesOf("ab", 4) },
        { "input shorter than the zlib header fails", [] { return std::vector<uint8_t> { 0x78 }; }, 1, false,
            { 0 } },
    };
    for (const auto& c : cases) {
        const auto stream = c.stream();
        std::vector<uint8_t> out(c.outSize);
        InflateDecoder decoder;
        EXPECT_EQ(decoder.Inflate(out, stream), c.ok) << c.name;
        EXPECT_TRUE(out == c.out) << c.name;
        // The same decoder object is used again, so Begin must clear whatever Inflate left behind,
        // also after a failure. Reading single bytes splits each copy over several Read calls.
        const Streamed streamed = readStream(decoder, stream, c.outSize, 1);
        EXPECT_EQ(streamed.ok, c.ok) << c.name << ", streamed";
        // After a failure only the verdict has to agree; the streamed bytes are then not compared.
        if (c.ok) {
            EXPECT_TRUE(streamed.bytes == c.out) << c.name << ", streamed";
        }
    }
}

// Output larger than a stream's window: copies and stored blocks that cross
// its edge, data that breaks off, and sizes that cut the output short or
// leave zeros after it.
TEST(InflateDecoder, AStreamReadInPiecesGivesWhatInflateGives)
{
    std::mt19937 rng(11);
    // Each 700000 bytes start with 90000 random ones, which hardly compress. The rest are rows of
    // 34501 bytes, longer than deflate's usual 32768-byte window, with cells of small values among
    // zeros.
    std::vector<uint8_t> data = made(3'000'000, [&](size_t i) {
        const size_t x = i % 34501, y = i / 34501;
        return uint8_t(i % 700'000 < 90'000   ? rng()
                : x == 0                      ? 4
                : (x / 301 + y / 17) % 6 == 0 ? (x * y) % 9
                                              : 0);
    });
    struct Cut {
        const char* name;
        size_t keep; // bytes of the stream kept, 0: all
        size_t limit;
    };
    const Cut cuts[] = {
        { "whole", 0, data.size() },
        { "larger output", 0, data.size() + 5000 },
        { "smaller output", 0, data.size() - 1'234'567 },
        { "stream broken off", 0, 0 },
    };
    for (const int level : { 0, 1, 9 }) {
        const auto whole = zlibCompress(data, level, Z_DEFAULT_STRATEGY, level == 1 ? 200'000 : 0);
        for (const Cut& cut : cuts) {
            // A copy for each cut, since shortening the stream must not affect the cuts that
            // follow.
            auto stream = whole;
            if (cut.limit == 0)
                stream.resize(stream.size() * 2 / 3);
            // A limit of 0 in the table marks the broken stream: it keeps two thirds of its bytes
            // but is still asked for the full data size.
            const size_t limit = cut.limit ? cut.limit : data.size();
            std::vector<uint8_t> expected(limit);
            InflateDecoder whole_;
            const bool ok = whole_.Inflate(expected, stream);
            // 34502 is one more than a row, so the piece borders move through the rows. 12289
            // gives many small reads, and 2097152 takes the data in one or two.
            for (const size_t piece : { size_t(34502), size_t(4096 * 3 + 1), size_t(1 << 21) }) {
                InflateDecoder decoder;
                const Streamed streamed = readStream(decoder, stream, limit, piece);
                // Failure must agree too. At level 0 the smaller output ends inside stored data,
                // which Inflate reports as an error, and the reads in pieces have to report it as
                // well.
                EXPECT_EQ(streamed.ok, ok) << "level " << level << ", " << cut.name << ", " << piece;
                if (ok) {
                    EXPECT_TRUE(streamed.bytes == expected)
                        << "level " << level << ", " << cut.name << ", " << piece;
                }
            }

            // zlib's stream judges and gives as uncompress into a zeroed block.
            std::vector<uint8_t> unpacked(limit);
            uLongf unpackedSize = uLongf(limit);
            // This verdict is taken separately from ok because the two decoders differ: uncompress
            // refuses an output too small for the data, where the own decoder may succeed.
            const bool zlibOk
                = uncompress(unpacked.data(), &unpackedSize, stream.data(), uLong(stream.size())) == Z_OK;
            picta::ZlibBinding zlib;
            ASSERT_TRUE(zlib.available());
            const auto zlibStream = zlib.inflateStream(stream, limit);
            ASSERT_TRUE(zlibStream);
            std::vector<uint8_t> got(limit);
            bool read = true;
            for (size_t at = 0; at < limit && read; at += 34502)
                read = zlibStream->Read(got.data() + at, std::min<size_t>(34502, limit - at));
            // An error may come from a Read or only from Finish, so both count towards the
            // verdict.
            EXPECT_EQ(read && zlibStream->Finish(), zlibOk) << "zlib, level " << level << ", " << cut.name;
            if (zlibOk) {
                EXPECT_TRUE(got == unpacked) << "zlib, level " << level << ", " << cut.name;
            }
        }
    }
}

} // namespace
