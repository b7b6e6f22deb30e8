#pragma once

#include "platform/forms/Control.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>

namespace platform::forms {

// Detaches a control's window from its container: with newParent 0 (the
// desktop) it becomes a top-level tool window, frameless, on top of the
// others, without a task-bar entry, never activated when shown or clicked.
// Its geometry is in screen pixels from then on; it ends with the top-level
// window it was part of. Returns the previous parent, 0 for a window that is
// not a control's or a parent other than the desktop.
ui::Hwnd SetParent(ui::Hwnd child, ui::Hwnd newParent);

// Wheel turns over the control: the delta is a signed multiple of 120
// (WHEEL_DELTA), positive away from the user; shift as the mouse events give
// it. An empty handler stops the reports.
using WheelHandler = std::function<void(int16_t delta, int16_t shift)>;
void setWheelHandler(Control& control, WheelHandler handler);

// Reports every mouse-button press on a window of the program while it
// lives: the pressed window (the nearest one with a handle), the point in
// screen pixels and the button. A press that a control leaves to its
// container is reported for each window it reaches.
class PressWatch {
public:
    using Handler = std::function<void(ui::Hwnd window, ui::POINT screen, int16_t button)>;
    explicit PressWatch(Handler handler);
    ~PressWatch();
    PressWatch(const PressWatch&) = delete;
    PressWatch& operator=(const PressWatch&) = delete;

private:
    struct Filter;
    std::unique_ptr<Filter> filter_;
};

} // namespace platform::forms
