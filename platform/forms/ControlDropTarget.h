#pragma once

#include <QObject>

class QWidget;

namespace platform::forms {

class SurfaceControl;

// The drop target of a picture box or user control with OLEDropMode 1: Qt's
// drag events on its widget become the control's OLEDragOver (State 0 enter,
// 2 over, 1 leave) and OLEDragDrop, with the drop's formats as a DataObject. An
// Effect the handler leaves at 0 refuses the drop.
class ControlDropTarget : public QObject {
public:
    ControlDropTarget(SurfaceControl& control, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SurfaceControl& control_;
    QWidget* widget_;
};

} // namespace platform::forms
