#pragma once

#include <cstdint>

namespace platform::forms {

// The Screen object: the primary screen and the program's mouse pointer.
class ScreenObject {
public:
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // The primary screen's size in twips.
    double Width() const;
    double Height() const;
    int16_t MousePointer() const { return mousePointer_; }
    // Over every window of the program; vbDefault gives each window its own
    // pointer back.
    void MousePointer(int16_t value);

private:
    int16_t mousePointer_ = 0;
};

ScreenObject& Screen();

} // namespace platform::forms
