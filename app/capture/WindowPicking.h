#pragma once

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/WindowSnapshot.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <functional>

namespace platform::forms {
class Form;
class Shape;
class Timer;
} // namespace platform::forms

// What the object overlay and the window picker share: the frozen desktop
// in the overlay's persistent image, a map of the windows under it, and the
// red frame that follows the window under the pointer. Pixels unless named
// twips.
class WindowPicking {
public:
    // At the overlay's createControls: sh becomes the red frame, hidden,
    // and poll calls follow with the pointer's place from the end of each
    // load on, since an overlay shown under a resting pointer gets no moves
    // from the window system.
    void dress(
        platform::forms::Shape& sh, platform::forms::Timer& poll, std::function<void(float, float)> follow);

    // At the overlay's load, before it shows: refreshes MonitorCount and
    // MonitorList, sizes the overlay to the desktop extent (every monitor
    // from the screen's origin), shows the desktop copy in its persistent
    // image and maps the windows under cells of cellSize from one snapshot
    // of the window tree, which the hidden overlay is not part of yet.
    void open(platform::forms::Form& overlay, CaptureState& state, const CapturePictures& pictures,
        int32_t cellSize);
    // Lets go of the copy and the map.
    void close();

    // The window of the map cell under the pointer; 0 outside the map.
    platform::desktop::HWND windowAtCursor() const;

    // A mouse move at (x, y), twips: when the window under the pointer has
    // changed, the frame moves onto its highlight and follow gives true. A
    // move to the position handled last changes nothing. The frame shows
    // from the first move on, whatever the window.
    bool follow(float x, float y);
    const platform::desktop::RECT& frame() const { return frame_; }
    // Hides the frame, as a press or a release does.
    void hideFrame();

    static constexpr int32_t kTrackInterval = 10;

    const platform::ole::Picture& frozen() const { return frozen_; }
    int32_t W = 0;
    int32_t H = 0;

    static constexpr uint32_t kFrameColor = 0x0000FF;
    static constexpr int16_t kFrameWidth = 3;

private:
    bool moved(float x, float y);
    void placeFrame();

    platform::forms::Shape* sh_ = nullptr;
    platform::forms::Timer* poll_ = nullptr;
    platform::ole::Picture frozen_;
    platform::desktop::WindowMap map_;
    platform::desktop::HWND lastWindow_ = 0;
    bool moveHandled_ = false;
    float lastX_ = 0, lastY_ = 0;
    bool shown_ = false;
    platform::desktop::RECT frame_;
};

// The part of the window that its enclosing windows leave visible: its
// rectangle, replaced by each parent up the chain that lies strictly inside
// it on all four sides and is at least minWidth x minHeight; then clamped
// to (0, 0) - (width, height). Empty at (0, 0) for no window.
platform::desktop::RECT HighlightRect(
    platform::desktop::HWND hWnd, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight);
