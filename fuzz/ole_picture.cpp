// Picture bytes through the system's picture loader, then what its callers do
// with a picture: its kind and size, its bitmap, a drawing of it.
#include "platform/gdi/Gdi.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <cstdlib>

namespace gdi = platform::gdi;
namespace ole = platform::ole;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ole::Picture picture = ole::OleLoadPicture({ data, size });
    if (!picture)
        return 0;
    if ((picture->Type() != ole::PICTYPE_BITMAP && picture->Type() != ole::PICTYPE_ICON) || !picture->Handle()
        || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0)
        std::abort();
    if (picture->Type() == ole::PICTYPE_BITMAP) {
        gdi::BITMAP bm;
        if (!gdi::GetObject(picture->Handle(), bm) || bm.bmWidth != picture->pixelWidth()
            || bm.bmHeight != picture->pixelHeight())
            std::abort();
    }
    void* bits = nullptr;
    gdi::UniqueGdiObject target(gdi::CreateTopDownSection(16, 16, &bits));
    gdi::UniqueDC dc(gdi::CreateCompatibleDC(0));
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc.get(), target.get());
    picture->Render(dc.get(), 0, 0, 16, 16, 0, picture->Height(), picture->Width(), -picture->Height());
    gdi::SelectObject(dc.get(), previous);
    return 0;
}
