#pragma once

#include "app/writers/JpegComponent.h"
#include "app/writers/JpegHuffTable.h"
#include "app/writers/JpegOutput.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A component of the scan plan with the Huffman tables it is coded with.
struct JpegScanEntry {
    int component = 0;
    int dcTable = 0;
    int acTable = 0;
};

// What the interleaved MCU grid is made from.
struct JpegFrame {
    int X = 0;
    int Y = 0;
    int Hmax = 1;
    int Vmax = 1;
};

// Statistics, optimal tables and the scans of the encoder.
namespace JpegEntropyCoder {

// The plan's entries grouped into scans: [first, last) of each scan.
struct ScanGroup {
    size_t first = 0;
    size_t last = 0;
};
std::vector<ScanGroup> PlanScans(
    const std::vector<JpegComponent>& components, std::span<const JpegScanEntry> plan);

// Counts the symbols of every scan and builds each DC and AC table that the
// plan uses; returns the estimated size of the coded data in bytes. Raises
// error 1 "Bad Huffman Table" when a table cannot be built.
uint64_t OptimizeTables(const std::vector<JpegComponent>& components, const JpegFrame& frame,
    std::span<const JpegScanEntry> plan, std::array<JpegHuffTable, 4>& dcTables,
    std::array<JpegHuffTable, 4>& acTables);

// Every scan with its header and coded data.
void WriteScans(const std::vector<JpegComponent>& components, const JpegFrame& frame,
    std::span<const JpegScanEntry> plan, const std::array<JpegHuffTable, 4>& dcTables,
    const std::array<JpegHuffTable, 4>& acTables, JpegOutput& out);

} // namespace JpegEntropyCoder
