#pragma once

#include "picta/codecs/modParsers.h"

#include <cstdint>
#include <span>
#include <string>

namespace picta {

class c32bppDIB;

// The store's road to GDI+. No state: a call given a token of 0 starts GDI+
// itself and shuts it down before it returns.
class cGDIPlus {
public:
    // GDI+ is present and started (and shut down again unless KeepToken).
    bool isGDIplusOk(uint32_t& gdiToken, bool KeepToken = false);
    // A PNG of the store into the file, or into outStream when FileName is empty.
    bool SaveToPNG(
        const std::string& FileName, ByteArray& outStream, const c32bppDIB& cHost, uint32_t GlobalToken);
    bool RenderGdiplus(const c32bppDIB& store, platform::gdi::HDC hDC, float Angle, int32_t Opacity,
        int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight, int32_t SrcX, int32_t SrcY,
        int32_t srcWidth, int32_t srcHeight, bool highQuality, int32_t grayScale, uint32_t GlobalToken,
        float LightAdjustment);
    // From the file when FileName is not empty, else from inStream.
    bool LoadGdiplusImage(const std::string& FileName, std::span<const uint8_t> inStream, c32bppDIB& store,
        uint32_t GlobalToken);

    // The presence test: the layer offers GDI+.
    static bool gdiplusPresent();

private:
    bool StartStopGdiplus(uint32_t& token, bool shutdown);
};

} // namespace picta
