#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

namespace platform::forms {

// The Screen object: the primary screen and the program's mouse pointer.
class ScreenObject {
public:
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // The primary screen's size in twips.
    double Width() const;
    double Height() const;
    // The installed font families, in the font database's order; Fonts
    // raises 380 outside 0 .. FontCount() - 1.
    int16_t FontCount() const;
    std::string Fonts(int16_t index) const;
    int16_t MousePointer() const { return mousePointer_; }
    // Over every window of the program; vbDefault gives each window its own
    // pointer back.
    void MousePointer(int16_t value);
    // The pointer of MousePointer vbCustom, as a control's MouseIcon.
    const ole::Picture& MouseIcon() const { return mouseIcon_; }
    void MouseIcon(ole::Picture picture);

private:
    int16_t mousePointer_ = 0;
    ole::Picture mouseIcon_;
};

ScreenObject& Screen();

} // namespace platform::forms
