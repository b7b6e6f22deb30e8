#pragma once

#include "platform/forms/Event.h"

#include <cstdint>

namespace platform::forms {
class Control;
class ScrollBar;
} // namespace platform::forms

// Lets a scroll bar (16-bit positions, its range fixed at 0..32767 once it is
// the client) serve a 32-bit range: the value maps proportionally onto the
// bar and back, halves to even. The client must stay alive while it is
// assigned; clear it (Client(nullptr)) before it ends.
class cLongScroll {
public:
    cLongScroll() = default;
    ~cLongScroll();
    cLongScroll(const cLongScroll&) = delete;
    cLongScroll& operator=(const cLongScroll&) = delete;

    platform::forms::Control* Client() const;
    // nullptr clears; a horizontal or vertical scroll bar becomes the client;
    // anything else raises 0x80040201 and keeps the previous client.
    void Client(platform::forms::Control* client);
    int32_t Max() const { return max_; }
    void Max(int32_t value);
    int32_t Min() const { return min_; }
    void Min(int32_t value);
    int32_t LargeChange() const { return largeChange_; }
    void LargeChange(int32_t value) { largeChange_ = value; }
    int32_t SmallChange() const { return smallChange_; }
    void SmallChange(int32_t value) { smallChange_ = value; }
    int32_t Value() const { return value_; }
    // Limited to the range; raises error 91 without a client and 6 for a
    // range wider than a Long, changing nothing then.
    void Value(int32_t value);

    platform::forms::Event<> Change;
    platform::forms::Event<> Scroll;

private:
    struct ClientState {
        int16_t value = 0;
        int16_t min = 0;
        int16_t max = 0;
        int16_t smallChange = 0;
        int16_t largeChange = 0;
    };

    void ReadClientState();
    void PushClientValue();
    void keepInRange();
    void clientChanged();
    void clientScrolled();
    bool reversed() const { return max_ < min_; }
    int32_t low() const;
    int32_t high() const;
    double range() const;
    int16_t positionOf(int32_t value) const;
    int32_t valueAt(int16_t position) const;
    void detach();

    platform::forms::ScrollBar* client_ = nullptr;
    int32_t min_ = 0;
    int32_t max_ = 32767;
    int32_t smallChange_ = 1;
    int32_t largeChange_ = 1;
    int32_t value_ = 0;
    ClientState state_;
    bool updating_ = false;
};
