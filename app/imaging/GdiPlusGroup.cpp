/*
 * Start keeps its session only when the status is Ok; Stop empties the slot, so calling it again
 * returns 0.
 */
#include "app/imaging/GdiPlusGroup.h"

using namespace platform::gdiplus;

int32_t GdiPlusGroup::Start(uint32_t version)
{
    GdiplusSession started(version);
    const GpStatus status = started.status();
    if (status == Ok)
        m_Session = std::move(started);
    return status;
}

int32_t GdiPlusGroup::Stop()
{
    if (!m_Session)
        return 0;
    const GpStatus status = m_Session->stop();
    m_Session.reset();
    return status;
}
