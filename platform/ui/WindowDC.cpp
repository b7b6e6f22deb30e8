#include "platform/ui/WindowDC.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/ui/RawWindow.h"
#include "platform/ui/WindowTable.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <cstring>

namespace platform::ui {

namespace {

class WindowSurface : public gdi::DcSurface {
public:
    explicit WindowSurface(RawWindow* window) : window_(window) { }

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
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
    if (!bitmap)
        return 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return bitmap;
    const QImage shot = screen->grabWindow(0, rect.left, rect.top, w, h).toImage().convertToFormat(QImage::Format_RGB32);
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < std::min(h, shot.height()); ++y)
        std::memcpy(out + static_cast<size_t>(y) * w * 4, shot.constScanLine(y),
            static_cast<size_t>(std::min(w, shot.width())) * 4);
    return bitmap;
}

} // namespace platform::ui
