#pragma once

#include <QRect>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace platform::forms {

class BorderedControl;
class ControlContainer;

// The lines and shapes of one container, painted in one widget that lies
// above the container's own drawing and below its other controls. They are
// painted in z-order (the last on top), hidden ones not at all; a change
// repaints only the pixels it touches. Positions are pixels of the
// container's area.
//
// A control passes its slot, a hint of where it stands, to find itself fast
// among thousands.
class GraphicLayer : public QWidget {
public:
    // The container's layer, made at the first call; null while the
    // container has no area.
    static GraphicLayer* of(const ControlContainer& container);
    ~GraphicLayer() override;

    // On top of the others, not showing yet.
    void add(BorderedControl& control, size_t& slot);
    void remove(BorderedControl& control, size_t& slot);
    // What the control paints now (empty while hidden): repaints that and
    // what it painted before.
    void showGraphic(BorderedControl& control, size_t& slot, const QRect& covered);
    // 0 to the top, 1 to the bottom.
    void restack(BorderedControl& control, size_t& slot, int16_t position);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        BorderedControl* control;
        QRect shown;
    };

    explicit GraphicLayer(QWidget* area);
    // The control's entry, found at the slot or searched from the top.
    size_t find(const BorderedControl& control, size_t& slot) const;
    void damage(const QRect& area);

    std::vector<Entry> entries_;
};

} // namespace platform::forms
