#include "platform/ui/WindowDC.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/internal/DcObject.h"
#include "platform/ui/RawWindow.h"
#include "platform/ui/internal/GdiImage.h"
#include "platform/ui/internal/WindowTable.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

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

gdi::HDC GetDC(Hwnd hwnd)
{
    auto* window = dynamic_cast<RawWindow*>(widgetOf(hwnd));
    return window ? gdi::CreateSurfaceDC(std::make_shared<WindowSurface>(window)) : 0;
}

gdi::HDC GetWindowDC(Hwnd hwnd)
{
    return GetDC(hwnd);
}

int ReleaseDC(Hwnd, gdi::HDC hdc)
{
    return gdi::DeleteDC(hdc) ? 1 : 0;
}

gdi::HBITMAP CopyScreenRect(const RECT& rect)
{
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot = screen ? screen->grabWindow(0, rect.left, rect.top, w, h).toImage() : QImage();
    return toDibSection(shot, w, h);
}

} // namespace platform::ui
