/*
 * Prepares the tables and components of a JPEG picture and writes the sampled result as a file.
 * Sampling factors and quality come first, then SampleHDC fills the components with coefficients,
 * then SaveFile has EncodeFile build the whole file in memory before anything reaches the disk.
 * m_Sampled links these steps: SaveFile refuses to work without it. New sampling factors drop the
 * kept samples, whereas a new quality only affects the next sampling.
 */
#include "app/writers/cJPG.h"

#include "app/writers/JpegBlockPipeline.h"
#include "app/writers/JpegEntropyCoder.h"
#include "app/writers/JpegError.h"
#include "app/writers/JpegOutput.h"
#include "app/writers/cJPGCredit.h"
#include "platform/core/Cp1252.h"
#include "platform/core/NewFile.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>

namespace {

// A segment's 16-bit length counts its own two bytes, leaving 65535 - 2 for the text.
constexpr size_t kMaxCommentCharacters = 65533;

size_t characterCount(const std::string& text)
{
    return platform::core::characterOffsets(text).size() - 1;
}

// The length includes its own two bytes but not the two marker bytes; callers add the 2
// themselves.
void putSegmentHeader(JpegOutput& out, uint8_t marker, size_t length)
{
    out.put(0xFF);
    out.put(marker);
    out.put16(static_cast<unsigned>(length));
}

void putComment(JpegOutput& out, const std::string& text)
{
    const std::string ansi = platform::core::toAnsi(text);
    putSegmentHeader(out, 0xFE, ansi.size() + 2);
    out.put(ansi.data(), ansi.size());
}

void putQuantTable(JpegOutput& out, int number, const JpegQuantTable& table)
{
    // 67 is 2 length bytes, 1 table number and 64 values. Each value fits one byte because Quality
    // limits it to 255.
    putSegmentHeader(out, 0xDB, 67);
    out.put(static_cast<uint8_t>(number));
    for (const uint16_t v : table.values)
        out.put(static_cast<uint8_t>(v));
}

void putHuffTable(JpegOutput& out, uint8_t tableClassAndNumber, const JpegHuffTable& table)
{
    // 19 is 2 length bytes, 1 byte for class and number, and 16 code length counts; the symbols
    // follow.
    putSegmentHeader(out, 0xC4, 19 + static_cast<size_t>(table.valueCount));
    out.put(tableClassAndNumber);
    out.put(table.BITS.data(), table.BITS.size());
    out.put(table.HUFFVAL.data(), static_cast<size_t>(table.valueCount));
}

} // namespace

// Three components with equal factors: each is sampled at full size, since 2 / m_Hmax and 1 /
// m_Vmax are both 1.
cJPG::cJPG()
{
    // The zig-zag map, the base tables and the DCT scale factors are the
    // block pipeline's constants.
    SetSamplingFrequencies(2, 1, 2, 1, 2, 1);
    Quality(92);
}

void cJPG::Quality(int32_t quality)
{
    if (quality < 1 || quality > 100)
        return;
    m_Quality = quality;
    // The scale is a percentage: quality 92 gives 16, quality 25 gives 200. A base value of 16 at
    // quality 92 becomes (16 * 16 + 50) / 100 = 3.06, so 3. At quality 100 the scale is 0, and the
    // lower limit of 1 keeps a zero divisor out of the table.
    const int scale = quality >= 50 ? 200 - 2 * quality : static_cast<int>(std::nearbyint(5000.0 / quality));
    const auto scaled = [scale](uint16_t base) {
        const double v = std::nearbyint((static_cast<double>(base) * scale + 50) / 100);
        return static_cast<uint16_t>(std::clamp(v, 1.0, 255.0));
    };
    for (int i = 0; i < 64; ++i) {
        m_QuantTables[0].values[i] = scaled(JpegBlockPipeline::BaseLuminance()[i]);
        m_QuantTables[1].values[i] = scaled(JpegBlockPipeline::BaseChrominance()[i]);
    }
    // Must follow the loop, as the divisors are derived from the values just set.
    JpegBlockPipeline::BuildDivisors(m_QuantTables[0]);
    JpegBlockPipeline::BuildDivisors(m_QuantTables[1]);
}

void cJPG::SetSamplingFrequencies(int32_t H1, int32_t V1, int32_t H2, int32_t V2, int32_t H3, int32_t V3)
{
    const auto check = [](int32_t factor) {
        if (factor < 1 || factor > 4)
            RaiseJpegError("Invalid Sampling Value");
    };
    check(H1);
    check(V1);
    // One factor other than zero is enough to mean colour, and then all four must be valid: H2 = 1
    // with V2 = 0 raises the error.
    const bool colour = H2 != 0 || V2 != 0 || H3 != 0 || V3 != 0;
    if (colour) {
        check(H2);
        check(H3);
        check(V2);
        check(V3);
    }

    // Comes after all checks, so a refused call keeps the samples. The kept coefficients belong to
    // the old component layout and cannot outlive it.
    DiscardSamples();
    m_Components.clear();
    if (colour) {
        m_Components.resize(3);
        const int32_t factors[3][2] = { { H1, V1 }, { H2, V2 }, { H3, V3 } };
        for (int i = 0; i < 3; ++i) {
            m_Components[i].H = factors[i][0];
            m_Components[i].V = factors[i][1];
            m_Components[i].Tq = i == 0 ? 0 : 1;
        }
    } else {
        m_Components.resize(1);
    }
    m_Hmax = m_Vmax = 1;
    for (size_t i = 0; i < m_Components.size(); ++i) {
        m_Components[i].Ci = static_cast<uint8_t>(i + 1);
        m_Hmax = std::max(m_Hmax, m_Components[i].H);
        m_Vmax = std::max(m_Vmax, m_Components[i].V);
    }
}

void cJPG::Comment(const std::string& text)
{
    if (characterCount(text) > kMaxCommentCharacters)
        RaiseJpegError("Illegal Comment Length");
    m_Comment = text;
}

void cJPG::DiscardSamples()
{
    m_Sampled = false;
    for (JpegComponent& c : m_Components) {
        c.coefficients.reset();
        c.nonZero.reset();
        c.blocks = 0;
        c.blockColumns = c.blockRows = 0;
    }
}

JpegOutput cJPG::EncodeFile() const
{
    const int nf = static_cast<int>(m_Components.size());
    std::vector<JpegScanEntry> plan;
    for (int i = 0; i < nf; ++i)
        plan.push_back({ i, i == 0 ? 0 : 1, i == 0 ? 0 : 1 });
    const JpegFrame frame { m_X, m_Y, m_Hmax, m_Vmax };

    // Fills the Huffman tables, which are mutable for this reason, from the kept coefficients. It
    // has to run before the tables are written and before WriteScans codes with them.
    const uint64_t estimate
        = JpegEntropyCoder::OptimizeTables(m_Components, frame, plan, m_DcTables, m_AcTables);
    // Reserves the estimate with 30 percent to spare, plus room for headers and comment: 10000
    // without a comment gives 14001.
    JpegOutput out(static_cast<size_t>(std::nearbyint(1.3 * static_cast<double>(estimate) + 1000
                                           + static_cast<double>(characterCount(m_Comment)))
        + 1));

    // Start of image, then a 16-byte JFIF segment: version 1.01, no density unit, pixel ratio 1:1,
    // no thumbnail.
    static constexpr uint8_t soiAndApp0[]
        = { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 };
    out.put(soiAndApp0, sizeof soiAndApp0);
    if (!m_Comment.empty())
        putComment(out, m_Comment);
    putComment(out, JpegCreditText());
    putQuantTable(out, 0, m_SampledTables[0]);
    if (nf > 1)
        putQuantTable(out, 1, m_SampledTables[1]);

    // The 8 covers length, precision, height, width and component count; three components make 17.
    putSegmentHeader(out, 0xC0, 8 + 3 * static_cast<size_t>(nf));
    out.put(static_cast<uint8_t>(m_Precision));
    out.put16(static_cast<unsigned>(m_Y));
    out.put16(static_cast<unsigned>(m_X));
    out.put(static_cast<uint8_t>(nf));
    for (const JpegComponent& c : m_Components) {
        out.put(c.Ci);
        // Both factors share a byte, the horizontal one in the high half: 2 and 1 give 0x21.
        out.put(static_cast<uint8_t>(c.H * 16 + c.V));
        out.put(static_cast<uint8_t>(c.Tq));
    }

    putHuffTable(out, 0x00, m_DcTables[0]);
    putHuffTable(out, 0x10, m_AcTables[0]);
    if (nf > 1) {
        putHuffTable(out, 0x01, m_DcTables[1]);
        putHuffTable(out, 0x11, m_AcTables[1]);
    }

    JpegEntropyCoder::WriteScans(m_Components, frame, plan, m_DcTables, m_AcTables, out);
    out.put(0xFF);
    out.put(0xD9);
    return out;
}

// The path is checked before the picture, so an empty or taken path returns its code even when
// nothing was sampled.
int32_t cJPG::SaveFile(const std::string& path)
{
    if (path.empty())
        return 1;
    if (platform::core::pathIsTaken(path))
        return 2;
    if (!m_Sampled)
        RaiseJpegError("No Picture Sampled");
    // The frame header stores each side in 16 bits.
    if (m_X > 65535 || m_Y > 65535)
        RaiseJpegError("Picture Too Large");

    int failure = 0;
    try {
        const JpegOutput file = EncodeFile();
        failure = platform::core::writeNewFile(path, file.data(), file.size());
    } catch (const std::bad_alloc&) {
        platform::core::raise(platform::core::vbErrOutOfMemory);
    }
    // The path was free at the first check but may have been taken during encoding; the result is
    // the same code.
    if (failure == EEXIST)
        return 2;
    if (failure != 0)
        RaiseJpegError("Can't Write File: " + platform::core::systemErrorText(failure));
    return 0;
}
