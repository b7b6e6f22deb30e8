#pragma once

#include "app/writers/JpegComponent.h"
#include "app/writers/JpegHuffTable.h"
#include "app/writers/JpegOutput.h"
#include "app/writers/JpegQuantTable.h"
#include "platform/gdi/GdiTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct JpegPixelRows;

// The program's baseline JPEG writer: samples a picture once into quantised
// DCT coefficients, then writes JFIF 1.01 files with Huffman tables made for
// that picture. One instance serves one picture.
class cJPG {
public:
    cJPG();

    int32_t Quality() const { return m_Quality; }
    // Values outside 1..100 are ignored.
    void Quality(int32_t quality);

    // Raises error 1 "Invalid Sampling Value" for a factor outside 1..4; then
    // nothing changes. All of H2..V3 zero gives one grey component.
    void SetSamplingFrequencies(int32_t H1, int32_t V1, int32_t H2, int32_t V2, int32_t H3, int32_t V3);

    // Samples lWidth x lHeight pixels at (lSrcLeft, lSrcTop) of the device
    // context with the sampling factors and quantisation tables in force.
    // 0 sampled; 1 when the work context or bitmap cannot be had, after which
    // the instance holds no picture.
    int32_t SampleHDC(
        platform::gdi::HDC lHDC, int32_t lWidth, int32_t lHeight, int32_t lSrcLeft, int32_t lSrcTop);

    const std::string& Comment() const { return m_Comment; }
    // Raises error 1 "Illegal Comment Length" beyond 65533 characters.
    void Comment(const std::string& text);

    // Writes the file; 1 for an empty path, 2 when the path is taken (nothing
    // is written then), 0 when the file was written. A file that cannot be
    // written raises error 1 and leaves nothing under the path; so do an
    // instance without a picture and one too large for the frame header.
    int32_t SaveFile(const std::string& path);

private:
    void SampleRows(const JpegPixelRows& rows, size_t first, size_t last);
    void DiscardSamples();
    JpegOutput EncodeFile() const;

    int32_t m_Quality = 0;
    std::string m_Comment;
    int m_Precision = 8;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int m_Hmax = 1;
    int m_Vmax = 1;
    bool m_Sampled = false;
    std::vector<JpegComponent> m_Components;
    std::array<JpegQuantTable, 4> m_QuantTables {};
    // The tables the kept coefficients were quantised with: the file carries
    // those, whatever the quality has become since.
    std::array<JpegQuantTable, 2> m_SampledTables {};
    mutable std::array<JpegHuffTable, 4> m_DcTables {};
    mutable std::array<JpegHuffTable, 4> m_AcTables {};
};
