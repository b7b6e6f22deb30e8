/*
 * Codes quantised blocks into the sequential Huffman scans of a JPEG stream. PlanScans divides the
 * components among scans, OptimizeTables counts the symbols those scans will hold, builds tables
 * from the counts and returns the expected size in bytes, and WriteScans emits scan headers and
 * coded blocks. Counting and writing share the scan plan, the block order and the symbol walk, so
 * that optimised tables have a code for what is written. Components, frame and plan must therefore
 * stay unchanged between the two calls.
 */
#include "app/writers/JpegEntropyCoder.h"

#include "app/writers/JpegBitWriter.h"

#include <array>
#include <bit>

namespace JpegEntropyCoder {

namespace {

// The two AC symbols without extra bits: sixteen zeros in a row, and no further non-zero value in
// the block.
constexpr uint8_t kZrl = 0xF0;
constexpr uint8_t kEob = 0x00;

// The number of bits in the magnitude: 0 gives 0, 1 gives 1, -3 gives 2 and 5 gives 3.
constexpr int category(int v)
{
    return std::bit_width(static_cast<unsigned>(v < 0 ? -v : v));
}

// The s extra bits of a value of category s.
constexpr uint32_t extraBits(int v, int s)
{
    // A negative value is stored as v - 1 cut to s bits, so its top bit is 0 where a positive one
    // has 1: 5 gives 101, -5 gives 010. Category 0 has an empty mask and yields 0.
    return static_cast<uint32_t>(v < 0 ? v - 1 : v) & ((1u << s) - 1);
}

// A value's category and extra bits, as coded.
struct CodedValue {
    int category;
    uint32_t extra;
};

// Every value of -2048..2047, the range 8-bit samples give: the extra bits in
// the low 11 bits, the category above them.
constexpr std::array<uint16_t, 4096> makeCodedValues()
{
    std::array<uint16_t, 4096> table {};
    for (int v = -2048; v < 2048; ++v) {
        const int s = category(v);
        // 5 becomes 3 << 11 | 5 = 6149. The end value -2048 has category 12, yet its extra bits
        // are 0x7FF and still fit the 11-bit field.
        table[static_cast<size_t>(v + 2048)] = static_cast<uint16_t>(s << 11 | extraBits(v, s));
    }
    return table;
}

constexpr std::array<uint16_t, 4096> kCodedValues = makeCodedValues();

inline CodedValue coded(int v)
{
    // Values below -2048 wrap to huge unsigned numbers, so one comparison checks both ends;
    // whatever falls outside is computed directly.
    const auto index = static_cast<unsigned>(v + 2048);
    if (index < kCodedValues.size()) [[likely]] {
        const unsigned entry = kCodedValues[index];
        return { static_cast<int>(entry >> 11), entry & 0x7FFu };
    }
    const int s = category(v);
    return { s, extraBits(v, s) };
}

struct McuGrid {
    int columns = 0;
    int rows = 0;
};

McuGrid mcuGrid(const JpegFrame& frame)
{
    // Rounds up to whole MCUs of 8 * Hmax by 8 * Vmax pixels: X = 33 with Hmax = 2 gives (33 + 15)
    // / 16 = 3 columns.
    return { (frame.X + 8 * frame.Hmax - 1) / (8 * frame.Hmax),
        (frame.Y + 8 * frame.Vmax - 1) / (8 * frame.Vmax) };
}

// The component's blocks in the order of an interleaved scan: visit(index)
// for a real block, visit(-1) for a dummy block beyond the component's grid.
template <class Visit> void forEachMcuBlock(const JpegComponent& c, int mcuColumn, int mcuRow, Visit visit)
{
    for (int v = 0; v < c.V; ++v) {
        const int row = mcuRow * c.V + v;
        for (int h = 0; h < c.H; ++h) {
            const int column = mcuColumn * c.H + h;
            // With H = 2 and 3 block columns, MCU column 1 covers block columns 2 and 3, and
            // column 3 is a dummy.
            visit(row < c.blockRows && column < c.blockColumns ? row * c.blockColumns + column : -1);
        }
    }
}

// Walks the non-zero AC values of one block: zeroRuns(16) for each ZRL,
// symbol(run * 16 + category, extra bits, category) for each value, and
// whether an EOB ends it.
template <class Symbol>
[[gnu::always_inline]] inline bool forEachAcSymbol(
    const int16_t* coefficients, uint64_t nonZero, Symbol symbol)
{
    // Bit 0 is the DC coefficient, which is coded apart. The mask must match the coefficients: a
    // bit set for a zero value would produce a symbol of category 0, which at run 0 reads as EOB.
    uint64_t rest = nonZero & ~uint64_t { 1 };
    int last = 0;
    while (rest) {
        const int p = std::countr_zero(rest);
        // Clears the lowest set bit, so the loop runs once per non-zero value.
        rest &= rest - 1;
        int run = p - last - 1;
        // A run holds four bits. A value of category 2 at position 20 after none before it has run
        // 19: one ZRL, then run 3 and symbol 3 * 16 + 2 = 0x32. Trailing zeros get no ZRL, as this
        // is reached only with a value to follow.
        while (run > 15) {
            symbol(kZrl, 0, 0);
            run -= 16;
        }
        const CodedValue v = coded(coefficients[p]);
        symbol(run * 16 + v.category, v.extra, v.category);
        last = p;
    }
    // A value at position 63 fills the block and takes no EOB; a block without AC values leaves
    // last at 0 and gets one.
    return last < 63;
}

// The DC categories and AC symbols of one component, in one walk of its
// blocks: in the MCU order of an interleaved scan (a dummy block counts DC
// category 0 and an EOB and leaves the predictor), else in array order.
void CountSymbols(
    const JpegComponent& c, bool interleaved, const McuGrid& grid, JpegSymbolCounts& dc, JpegSymbolCounts& ac)
{
    // Starts at 0 just as the writers do at the start of a scan; the differences depend on the
    // visiting order, which is why interleaving matters even for counting.
    int predictor = 0;
    const auto count = [&](size_t block) {
        const int16_t* coefficients = c.coefficients.get() + block * 64;
        const int value = coefficients[0];
        ++dc[coded(value - predictor).category];
        predictor = value;
        if (forEachAcSymbol(coefficients, c.nonZero[block], [&](int symbol, uint32_t, int) { ++ac[symbol]; }))
            ++ac[kEob];
    };
    if (!interleaved) {
        for (size_t i = 0; i < c.blocks; ++i)
            count(i);
        return;
    }
    for (int my = 0; my < grid.rows; ++my)
        for (int mx = 0; mx < grid.columns; ++mx)
            forEachMcuBlock(c, mx, my, [&](int block) {
                if (block >= 0) {
                    count(static_cast<size_t>(block));
                    return;
                }
                // Mirrors EncodeDummyBlock; without these counts the two symbols might be left
                // without a code.
                ++dc[0];
                ++ac[kEob];
            });
}

uint64_t estimatedBits(const JpegSymbolCounts& counts, const JpegHuffTable& table, bool dc)
{
    uint64_t bits = 0;
    // Each occurrence costs its code length, read as the bit width of the mask, plus its extra
    // bits: the whole symbol for DC, the low four bits for AC. Symbol 0x32 seen 10 times with a
    // 5-bit code adds 10 * (5 + 2) = 70. Scan headers and bytes stuffed after 0xFF are not
    // included.
    for (int symbol = 0; symbol < 256; ++symbol)
        if (counts[symbol] != 0)
            bits += counts[symbol] * (std::bit_width(table.mask[symbol]) + (dc ? symbol : symbol & 15));
    return bits;
}

// The codes of one table as the coder uses them.
struct CodeTable {
    std::array<uint32_t, 256> code {};
    std::array<uint8_t, 256> length {};

    explicit CodeTable(const JpegHuffTable& table)
    {
        // A mask of 0 marks a symbol without a code; it keeps length 0, so tables must cover every
        // symbol that gets written.
        for (int i = 0; i < 256; ++i)
            if (table.mask[i] != 0) {
                code[i] = static_cast<uint32_t>(table.code[i]);
                length[i] = static_cast<uint8_t>(std::bit_width(table.mask[i]));
            }
    }
};

// Codes one block, T.81 F.1.2; the writer's state lives in a local copy
// meanwhile.
void EncodeBlock(JpegBitWriter& writer, const int16_t* coefficients, uint64_t nonZero, int& predictor,
    const CodeTable& dc, const CodeTable& ac)
{
    JpegBitWriter bits = writer;
    // Makes room for a whole block up front, ahead of the first PutBits.
    bits.Reserve(JpegBitWriter::kMaxBlockBytes);
    const int value = coefficients[0];
    const int diff = value - predictor;
    predictor = value;
    const CodedValue d = coded(diff);
    // Code and extra bits go out in one call: difference 5 has category 3 and extra bits 101, so a
    // code 100 becomes 100101, 6 bits long.
    bits.PutBits((dc.code[d.category] << d.category) | d.extra, dc.length[d.category] + d.category);
    const bool eob = forEachAcSymbol(coefficients, nonZero, [&](int symbol, uint32_t extra, int size) {
        bits.PutBits((ac.code[symbol] << size) | extra, ac.length[symbol] + size);
    });
    if (eob)
        bits.PutBits(ac.code[kEob], ac.length[kEob]);
    // Hands the advanced state back; the caller's writer is out of date until then.
    writer = bits;
}

// Difference 0 to the predictor and an EOB.
void EncodeDummyBlock(JpegBitWriter& bits, const CodeTable& dc, const CodeTable& ac)
{
    bits.Reserve(JpegBitWriter::kMaxBlockBytes);
    bits.PutBits(dc.code[0], dc.length[0]);
    bits.PutBits(ac.code[kEob], ac.length[kEob]);
}

void WriteScanSingle(const JpegComponent& c, const JpegScanEntry& entry, const CodeTable& dc,
    const CodeTable& ac, JpegOutput& out)
{
    // SOS marker, then length 8, which counts itself but not the marker: 2 + 1 component count + 2
    // for the component + 3 for the spectral range 0 to 63 and the approximation byte. The table
    // numbers share a byte, DC in the high four bits.
    const uint8_t header[]
        = { 0xFF, 0xDA, 0, 8, 1, c.Ci, static_cast<uint8_t>(entry.dcTable * 16 + entry.acTable), 0, 63, 0 };
    out.put(header, sizeof header);
    JpegBitWriter bits(out);
    bits.ResetBits();
    int predictor = 0;
    const size_t blocks = c.blocks;
    // A scan of one component follows its own grid in raster order and has no dummy blocks,
    // whatever H and V are.
    for (size_t i = 0; i < blocks; ++i)
        EncodeBlock(bits, c.coefficients.get() + i * 64, c.nonZero[i], predictor, dc, ac);
    bits.FlushBits();
}

void WriteScanInterleaved(const std::vector<JpegComponent>& components, const JpegFrame& frame,
    std::span<const JpegScanEntry> group, const std::vector<CodeTable>& dc, const std::vector<CodeTable>& ac,
    JpegOutput& out)
{
    const int ns = static_cast<int>(group.size());
    out.put(0xFF);
    out.put(0xDA);
    // Two bytes per component on top of six fixed ones: three components give 12.
    out.put16(6 + 2 * ns);
    out.put(static_cast<uint8_t>(ns));
    for (const JpegScanEntry& e : group) {
        out.put(components[e.component].Ci);
        out.put(static_cast<uint8_t>(e.dcTable * 16 + e.acTable));
    }
    out.put(0);
    out.put(63);
    out.put(0);

    JpegBitWriter bits(out);
    bits.ResetBits();
    // One predictor per place in the group, since each component's DC differences run on across
    // MCUs independently of the others.
    std::array<int, 4> predictors {};
    const McuGrid grid = mcuGrid(frame);
    for (int my = 0; my < grid.rows; ++my)
        for (int mx = 0; mx < grid.columns; ++mx)
            for (int k = 0; k < ns; ++k) {
                const JpegComponent& c = components[group[k].component];
                const CodeTable& dcCodes = dc[group[k].dcTable];
                const CodeTable& acCodes = ac[group[k].acTable];
                forEachMcuBlock(c, mx, my, [&](int block) {
                    if (block < 0)
                        EncodeDummyBlock(bits, dcCodes, acCodes);
                    else
                        EncodeBlock(bits, c.coefficients.get() + static_cast<size_t>(block) * 64,
                            c.nonZero[block], predictors[k], dcCodes, acCodes);
                });
            }
    bits.FlushBits();
}

} // namespace

// Greedy and in plan order: a scan takes up to three components, and a group is closed early when
// its MCU would exceed 10 blocks. Three components of 2 x 2 blocks count 4, 8, 12, so they become
// [0, 2) and [2, 3).
std::vector<ScanGroup> PlanScans(
    const std::vector<JpegComponent>& components, std::span<const JpegScanEntry> plan)
{
    std::vector<ScanGroup> groups;
    size_t first = 0;
    int blocks = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        const JpegComponent& c = components[plan[i].component];
        // The test i > first lets a component that is too large by itself still open a scan; it
        // then ends up alone or is closed off before the next one.
        if (i > first && blocks + c.H * c.V >= 11) {
            groups.push_back({ first, i });
            first = i;
            blocks = 0;
        }
        blocks += c.H * c.V;
        if (i + 1 - first == 3 || i + 1 == plan.size()) {
            groups.push_back({ first, i + 1 });
            first = i + 1;
            blocks = 0;
        }
    }
    return groups;
}

uint64_t OptimizeTables(const std::vector<JpegComponent>& components, const JpegFrame& frame,
    std::span<const JpegScanEntry> plan, std::array<JpegHuffTable, 4>& dcTables,
    std::array<JpegHuffTable, 4>& acTables)
{
    // A component that shares its scan is counted in MCU order with dummy blocks, one that is
    // alone in array order, matching what WriteScans does.
    std::vector<bool> interleaved(plan.size(), false);
    for (const ScanGroup& g : PlanScans(components, plan))
        for (size_t i = g.first; i < g.last; ++i)
            interleaved[i] = g.last - g.first > 1;
    const McuGrid grid = mcuGrid(frame);

    // The counts of every table first, then the tables in their order.
    std::array<JpegSymbolCounts, 4> dcCounts {}, acCounts {};
    std::array<bool, 4> usedDc {}, usedAc {};
    // Components that name the same table add to the same counts, so that table suits them
    // together. Table numbers must lie in 0 to 3.
    for (size_t i = 0; i < plan.size(); ++i) {
        CountSymbols(components[plan[i].component], interleaved[i], grid, dcCounts[plan[i].dcTable],
            acCounts[plan[i].acTable]);
        usedDc[plan[i].dcTable] = usedAc[plan[i].acTable] = true;
    }
    uint64_t bits = 0;
    for (int table = 0; table < 4; ++table) {
        if (usedDc[table]) {
            // The estimate uses a copy taken beforehand, so it holds even if BuildOptimalTable
            // alters the counts it is given.
            const JpegSymbolCounts kept = dcCounts[table];
            BuildOptimalTable(dcTables[table], dcCounts[table]);
            BuildCodes(dcTables[table], 11);
            bits += estimatedBits(kept, dcTables[table], true);
        }
        if (usedAc[table]) {
            const JpegSymbolCounts kept = acCounts[table];
            BuildOptimalTable(acTables[table], acCounts[table]);
            BuildCodes(acTables[table], 255);
            bits += estimatedBits(kept, acTables[table], false);
        }
    }
    // Rounds up to whole bytes over the sum of all scans: 9 bits count as 2.
    return (bits + 7) / 8;
}

void WriteScans(const std::vector<JpegComponent>& components, const JpegFrame& frame,
    std::span<const JpegScanEntry> plan, const std::array<JpegHuffTable, 4>& dcTables,
    const std::array<JpegHuffTable, 4>& acTables, JpegOutput& out)
{
    std::vector<CodeTable> dc, ac;
    // All four slots are converted, used or not, so that a table number can index these vectors
    // directly.
    for (int t = 0; t < 4; ++t) {
        dc.emplace_back(dcTables[t]);
        ac.emplace_back(acTables[t]);
    }
    // The same plan gives the same groups as in OptimizeTables, so scans appear in plan order with
    // the symbols that were counted.
    for (const ScanGroup& g : PlanScans(components, plan)) {
        if (g.last - g.first == 1) {
            const JpegScanEntry& e = plan[g.first];
            WriteScanSingle(components[e.component], e, dc[e.dcTable], ac[e.acTable], out);
        } else {
            WriteScanInterleaved(components, frame, plan.subspan(g.first, g.last - g.first), dc, ac, out);
        }
    }
}

} // namespace JpegEntropyCoder
