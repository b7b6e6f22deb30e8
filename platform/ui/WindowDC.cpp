/*
 * Lets GDI draw into a window's own image. Both functions wrap a RawWindow in a WindowSurface for
 * CreateSurfaceDC, and the surface passes requests for pixels and notices of changed areas on to
 * the window while it exists.
 */
#include "platform/ui/WindowDC.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/internal/DcObject.h"
#include "platform/ui/RawWindow.h"
#include "platform/ui/internal/NonClientFrame.h"
#include "platform/ui/internal/WindowTable.h"

#include <QPointer>

namespace platform::ui {

namespace {

class WindowSurface : public gdi::DcSurface {
public:
    explicit WindowSurface(RawWindow* window)
        : window_(window)
    {
    }

    std::shared_ptr<gdi::BitmapObject> pixels() override
    {
        // The QPointer becomes null when the window is destroyed before the context. Drawing then
        // goes to a 1 x 1 bitmap, made at the first request and kept, so the caller still gets
        // pixels.
        if (!window_) {
            if (!orphan_) {
                auto layout = gdi::PixelLayout::make(1, 1, 32, 4);
                orphan_ = gdi::BitmapObject::create(*layout, gdi::BitmapObject::Storage::DeviceBitmap);
            }
            return orphan_;
        }
        return window_->image();
    }

    void changed(const RECT& area) override
    {
        if (window_)
            window_->imageChanged(area);
    }

private:
    QPointer<RawWindow> window_;
    std::shared_ptr<gdi::BitmapObject> orphan_;
};

} // namespace

gdi::HDC ownWindowDC(Hwnd hwnd)
{
    auto* window = dynamic_cast<RawWindow*>(widgetOf(hwnd));
    return window ? gdi::CreateSurfaceDC(std::make_shared<WindowSurface>(window)) : 0;
}

gdi::HDC ownFrameDC(Hwnd hwnd)
{
    if (RawWindow* edge = nonClientSurface(hwnd))
        return gdi::CreateSurfaceDC(std::make_shared<WindowSurface>(edge));
    return ownWindowDC(hwnd);
}

} // namespace platform::ui
