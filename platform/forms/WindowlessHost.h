#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QMouseEvent;
class QWidget;

namespace platform::forms {

class UserControl;

// Hosts a windowless user control on its alien widget, which has no window
// handle (the control owns it; the widget may end before it): a paint first puts what the container shows
// beneath the control into its persistent image and clips its device context to the update's box, and every
// pointer event over the control asks its hit test, passing the event on to what lies beneath unless the
// control takes it.
class WindowlessHost : public QObject {
public:
    WindowlessHost(UserControl& control, QWidget* widget);

    // Runs the control's paint with its device context clipped to the
    // update's box.
    void paintClipped(const std::function<void()>& paint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeBeneath(const QRect& area);
    bool passOn(QMouseEvent& event);

    UserControl& control_;
    QWidget* widget_;
    QRect clip_;
    bool grabbing_ = false;
};

} // namespace platform::forms
