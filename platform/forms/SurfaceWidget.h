#pragma once

#include <QWidget>

namespace platform::forms {

class SurfaceControl;

// Paints a surface control: its border, then its persistent image.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(SurfaceControl& control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceControl& control_;
};

} // namespace platform::forms
