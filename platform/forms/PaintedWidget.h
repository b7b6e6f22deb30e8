#pragma once

#include <QWidget>

#include <functional>

namespace platform::forms {

// A widget that a control paints with a function: images, shapes, lines.
class PaintedWidget : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QSize&)>;
    PaintedWidget(QWidget* parent, Painter painter, bool mouseTransparent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};

} // namespace platform::forms
