#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QWidget>

#include <memory>

namespace platform::gdi {
class BitmapObject;
}

namespace platform::ui {

// A window made by CreateWindowEx: it shows the pixels that device contexts
// of GetDC draw on, and nothing else.
class RawWindow : public QWidget {
public:
    RawWindow();
    ~RawWindow() override;

    // The window's pixels, sized to the window on first use and on resizing.
    std::shared_ptr<gdi::BitmapObject> image();
    void imageChanged(const gdi::RECT& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<gdi::BitmapObject> image_;
};

} // namespace platform::ui
