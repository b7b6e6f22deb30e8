#pragma once

#include "platform/forms/Control.h"

namespace platform::forms {

// The horizontal and vertical scroll bars. Min may lie above Max (the bar
// then runs the other way). Change follows every new value, also one set in
// code; Scroll follows dragging the thumb.
class ScrollBar : public Control {
public:
    int16_t Value() const { return value_; }
    // 380 outside Min .. Max.
    void Value(int16_t value);
    int16_t Min() const { return min_; }
    void Min(int16_t value);
    int16_t Max() const { return max_; }
    void Max(int16_t value);
    int16_t SmallChange() const { return smallChange_; }
    void SmallChange(int16_t value);
    int16_t LargeChange() const { return largeChange_; }
    void LargeChange(int16_t value);
    const PropertyTable& properties() const override;

    EventHandler Change;
    EventHandler Scroll;
    void retire() override;

protected:
    ScrollBar(const ControlPlace& place, bool horizontal);

private:
    void apply();

    int16_t value_ = 0;
    int16_t min_ = 0;
    int16_t max_ = 32767;
    int16_t smallChange_ = 1;
    int16_t largeChange_ = 1;
    bool applying_ = false;
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(const ControlPlace& place)
        : ScrollBar(place, true)
    {
    }
    std::string TypeName() const override { return "HScrollBar"; }
};

class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(const ControlPlace& place)
        : ScrollBar(place, false)
    {
    }
    std::string TypeName() const override { return "VScrollBar"; }
};

} // namespace platform::forms
