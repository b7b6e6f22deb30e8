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
    // A key on a picture box is its own, as a focused window's: it does not
    // go on to the container.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // So is the mouse: a press on a picture box inside a user control is no
    // press, and no click, of the user control.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    SurfaceControl& control_;
};

} // namespace platform::forms
