/*
 * Encodes small pictures into a temporary file, splits the file into marker segments and compares
 * their payloads byte by byte with the expected JPEG layout. writeAndParse covers the way from
 * picture to segments, with a callback to set up the encoder, and segmentsOf picks those of one
 * marker where their position may vary. Tests that index the list directly depend on the order
 * SOI, APP0, comments, quantisation tables, frame header, Huffman tables, scans. Segment lengths
 * count their own two length bytes but not the marker.
 */
#include "JpegTestFiles.h"

#include "app/writers/cJPGCredit.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace capsilo::test;

namespace {

// The masks let each channel wrap within its byte: at x = 29 red is 261 & 255 = 5. The ramps and
// jumps give the blocks AC coefficients, unlike a flat picture.
RgbPicture gradient(int w, int h)
{
    return makePicture(w, h, [](int x, int y) {
        return static_cast<uint32_t>(((x * 9) & 255) << 16 | ((y * 7) & 255) << 8 | ((x + y) * 3 & 255));
    });
}

std::vector<JpegSegment> writeAndParse(
    const RgbPicture& p, int32_t quality = 92, const std::function<void(cJPG&)>& setUp = {})
{
    TempDir dir;
    EXPECT_EQ(encodePicture(p, dir / "a.jpg", quality, setUp), 0);
    return parseSegments(readFile(dir / "a.jpg"));
}

// Keeps the file order, so that index 0 of the quantisation tables is luminance and index 1
// chrominance.
std::vector<JpegSegment> segmentsOf(const std::vector<JpegSegment>& all, uint8_t marker)
{
    std::vector<JpegSegment> out;
    for (const JpegSegment& s : all)
        if (s.marker == marker)
            out.push_back(s);
    return out;
}

// Builds the string value by value because payloads contain zero bytes, at which a string made
// from a plain literal would end.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values)
        s += static_cast<char>(v);
    return s;
}

// The segment's table in zig-zag order.
std::vector<int> tableValues(const JpegSegment& dqt)
{
    std::vector<int> v;
    // Starts at 1 because payload byte 0 holds the precision and table number. The cast keeps
    // steps above 127 from turning negative where char is signed.
    for (size_t i = 1; i < dqt.payload.size(); ++i)
        v.push_back(static_cast<uint8_t>(dqt.payload[i]));
    return v;
}

} // namespace

TEST(JpegFileLayout, ColourFileAsTheProgramWritesIt)
{
    const auto segments = writeAndParse(gradient(40, 20));
    const std::string credit = JpegCreditText();
    // The fixed lengths follow from the contents: 2 + 1 + 64 = 67 for a quantisation table, 8 + 3
    // * 3 = 17 for the frame header, 6 + 2 * 3 = 12 for the scan header. The Huffman lengths
    // depend on the picture, so they are taken from the file here and checked against their own
    // counts below.
    EXPECT_EQ(segmentDump(segments),
        "SOI APP0(16) COM(" + std::to_string(credit.size() + 2) + ") DQT(67) DQT(67) SOF0(17) DHT("
            + std::to_string(segments[6].length) + ") DHT(" + std::to_string(segments[7].length) + ") DHT("
            + std::to_string(segments[8].length) + ") DHT(" + std::to_string(segments[9].length)
            + ") SOS(12) EOI");

    // After the identifier come version 1.1, no density unit, a 1 to 1 pixel ratio and a thumbnail
    // of 0 x 0.
    EXPECT_EQ(segments[1].payload, bytes({ 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 }));
    EXPECT_EQ(segments[2].payload, credit);
    EXPECT_EQ(segments[2].payload.rfind("Capsilo by ", 0), 0u);
    EXPECT_EQ(segments[3].payload[0], 0);
    EXPECT_EQ(segments[4].payload[0], 1);
    // Precision 8, height 20, width 40, three components 2 x 1 with tables 0, 1, 1.
    EXPECT_EQ(segments[5].payload, bytes({ 8, 0, 20, 0, 40, 3, 1, 0x21, 0, 2, 0x21, 1, 3, 0x21, 1 }));

    // The high half of the byte is the class, 0 for DC and 1 for AC, and the low half the table
    // number: luminance DC and AC first, then chrominance.
    const int classes[] = { 0x00, 0x10, 0x01, 0x11 };
    for (int i = 0; i < 4; ++i) {
        const JpegSegment& dht = segments[6 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<uint8_t>(dht.payload[0]), classes[i]);
        int values = 0;
        for (int k = 1; k <= 16; ++k)
            values += static_cast<uint8_t>(dht.payload[k]);
        // 19 is 2 length bytes, 1 class byte and 16 counts; one byte per coded value follows.
        EXPECT_EQ(dht.length, 19u + values);
    }
    // Each component number is followed by its DC and AC table numbers. 0, 63, 0 is the full
    // coefficient range in one pass, as baseline files need it.
    EXPECT_EQ(segments[10].payload, bytes({ 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0 }));
    EXPECT_FALSE(segments[10].scanData.empty());
}

TEST(JpegFileLayout, GreyFileHasOneTableOfEachKindAndOneScan)
{
    const auto segments
        = writeAndParse(gradient(17, 9), 92, [](cJPG& j) { j.SetSamplingFrequencies(1, 1, 0, 0, 0, 0); });
    ASSERT_EQ(segmentsOf(segments, 0xDB).size(), 1u);
    ASSERT_EQ(segmentsOf(segments, 0xC4).size(), 2u);
    EXPECT_EQ(segmentsOf(segments, 0xC0)[0].payload, bytes({ 8, 0, 9, 0, 17, 1, 1, 0x11, 0 }));
    EXPECT_EQ(segmentsOf(segments, 0xC0)[0].length, 11u);
    EXPECT_EQ(segmentsOf(segments, 0xDA)[0].payload, bytes({ 1, 1, 0x00, 0, 63, 0 }));
}

TEST(JpegFileLayout, LargeLuminanceFactorsGiveASeparateLuminanceScan)
{
    const auto segments
        = writeAndParse(gradient(70, 40), 92, [](cJPG& j) { j.SetSamplingFrequencies(4, 4, 1, 1, 1, 1); });
    const auto scans = segmentsOf(segments, 0xDA);
    // A baseline scan may interleave at most 10 blocks per MCU. 4 x 4 + 1 + 1 is 18, so luminance
    // gets its own scan and the two chrominance components share the next. The default layout
    // needs 3 * 2 = 6 and stays in one.
    ASSERT_EQ(scans.size(), 2u);
    EXPECT_EQ(scans[0].payload, bytes({ 1, 1, 0x00, 0, 63, 0 }));
    EXPECT_EQ(scans[1].payload, bytes({ 2, 2, 0x11, 3, 0x11, 0, 63, 0 }));
    EXPECT_EQ(segmentsOf(segments, 0xC0)[0].payload,
        bytes({ 8, 0, 40, 0, 70, 3, 1, 0x44, 0, 2, 0x11, 1, 3, 0x11, 1 }));
}

TEST(JpegFileLayout, UserCommentComesBeforeTheCreditInTheAnsiCodePage)
{
    const auto segments = writeAndParse(gradient(8, 8), 92, [](cJPG& j) { j.Comment("Größe 5 €"); });
    const auto comments = segmentsOf(segments, 0xFE);
    ASSERT_EQ(comments.size(), 2u);
    // The literal is split because a hex escape swallows every hex digit after it: \xDF directly
    // before the e would read as \xDFe.
    EXPECT_EQ(comments[0].payload,
        "Gr\xF6\xDF"
        "e 5 \x80");
    // Nine characters at one byte each, plus the two length bytes.
    EXPECT_EQ(comments[0].length, 11u);
    EXPECT_EQ(comments[1].payload, JpegCreditText());
    EXPECT_EQ(segments[1].marker, 0xE0);
    EXPECT_EQ(segments[2].payload, comments[0].payload);
}

TEST(JpegFileLayout, LongestCommentFillsOneSegment)
{
    const std::string longest(65533, 'c');
    const auto segments = writeAndParse(gradient(8, 8), 92, [&](cJPG& j) { j.Comment(longest); });
    EXPECT_EQ(segments[2].length, 65535u);
    EXPECT_EQ(segments[2].payload, longest);
}

TEST(JpegFileLayout, QuantisationTablesFollowTheQuality)
{
    struct Case {
        const char* shows;
        int32_t quality;
        std::vector<int> luminanceStart; // zig-zag order
        int chrominanceFirst;
    };
    // The expected steps fit (b * scale + 50) / 100, rounded to the nearest with halves to even
    // and held within 1 to 255. The scale is 5000 / quality below 50 and 200 - 2 * quality from
    // there on. At quality 50 the base value 11 gives 11.5 and so 12, while 12 gives 12.5 and also
    // 12. At 92 the base value 14 gives 2.74 and so 3.
    const Case cases[] = {
        { "quality 100 gives tables of ones", 100, { 1, 1, 1, 1 }, 1 },
        { "quality 92 rounds b * 16 / 100 to the nearest", 92, { 3, 2, 2, 3 }, 3 },
        { "quality 50 rounds halves to the even value", 50, { 16, 12, 12, 14 }, 18 },
        { "quality 16 scales by 312, 5000 / 16 rounded to even", 16, { 50, 35, 38, 44 }, 54 },
        { "quality 3 scales by 1667", 3, { 255, 184, 201, 234 }, 255 },
        { "quality 1 clamps everything to 255", 1, { 255, 255, 255, 255 }, 255 },
        { "quality 0 is ignored and 92 stays", 0, { 3, 2, 2, 3 }, 3 },
        { "quality -5 is ignored", -5, { 3, 2, 2, 3 }, 3 },
        { "quality 101 is ignored", 101, { 3, 2, 2, 3 }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        const auto dqt = segmentsOf(writeAndParse(gradient(8, 8), c.quality), 0xDB);
        ASSERT_EQ(dqt.size(), 2u);
        const std::vector<int> luminance = tableValues(dqt[0]);
        EXPECT_EQ(std::vector<int>(luminance.begin(), luminance.begin() + 4), c.luminanceStart);
        EXPECT_EQ(tableValues(dqt[1])[0], c.chrominanceFirst);
    }
    // Whole tables at the ends of the range.
    EXPECT_EQ(tableValues(segmentsOf(writeAndParse(gradient(8, 8), 100), 0xDB)[1]), std::vector<int>(64, 1));
    EXPECT_EQ(tableValues(segmentsOf(writeAndParse(gradient(8, 8), 1), 0xDB)[0]), std::vector<int>(64, 255));
}

TEST(JpegFileLayout, FlatPictureCodesEveryAcPartAsOneEob)
{
    // Width 17: the last MCU of each row holds a dummy block per component.
    const auto segments = writeAndParse(makePicture(17, 11, [](int, int) { return 0x5A7D33u; }));
    const auto dht = segmentsOf(segments, 0xC4);
    ASSERT_EQ(dht.size(), 4u);
    // The tables come as DC, AC, DC, AC, so 1 and 3 are the AC ones.
    for (const int ac : { 1, 3 }) {
        SCOPED_TRACE(ac);
        // 19 + 1: a single value, 0x00 for end of block, with a one-bit code. A dummy block with
        // any AC coefficient other than zero would add a second symbol.
        EXPECT_EQ(dht[ac].length, 20u);
        EXPECT_EQ(dht[ac].payload.substr(1, 16), bytes({ 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
        EXPECT_EQ(dht[ac].payload[17], 0x00);
    }
}
