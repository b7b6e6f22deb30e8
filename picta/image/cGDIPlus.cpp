#include "picta/image/cGDIPlus.h"

namespace picta {

bool cGDIPlus::isGDIplusOk(uint32_t& gdiToken, bool)
{
    gdiToken = 0;
    return false;
}

bool cGDIPlus::SaveToPNG(const std::string&, ByteArray& outStream, const c32bppDIB&, uint32_t)
{
    outStream.clear();
    return false;
}

bool cGDIPlus::RenderGdiplus(const c32bppDIB&, platform::gdi::HDC, float, int32_t, int32_t, int32_t, int32_t,
    int32_t, int32_t, int32_t, int32_t, int32_t, bool, int32_t, uint32_t, float)
{
    return false;
}

bool cGDIPlus::LoadGdiplusImage(const std::string&, std::span<const uint8_t>, c32bppDIB&, uint32_t)
{
    return false;
}

bool cGDIPlus::gdiplusPresent()
{
    return false;
}

bool cGDIPlus::StartStopGdiplus(uint32_t& token, bool)
{
    token = 0;
    return false;
}

} // namespace picta
