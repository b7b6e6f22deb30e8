#include "app/imaging/GdiPlusGroup.h"

using namespace platform::gdiplus;

int32_t GdiPlusGroup::Start(uint32_t version)
{
    GdiplusStartupInput input;
    input.GdiplusVersion = version;
    GdiplusToken token = 0;
    const GpStatus status = GdiplusStartup(&token, &input);
    if (status == Ok)
        m_Token = token;
    return status;
}

int32_t GdiPlusGroup::Stop()
{
    if (m_Token == 0)
        return 0;
    const GpStatus status = GdiplusShutdown(m_Token);
    m_Token = 0;
    return status;
}
