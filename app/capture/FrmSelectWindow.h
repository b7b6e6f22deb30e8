#pragma once

#include "app/capture/WindowPicking.h"
#include "platform/forms/Form.h"

#include <cstdint>
#include <string>

namespace platform::forms {
class Label;
class Shape;
class Timer;
} // namespace platform::forms
struct CaptureState;
struct CapturePictures;
class CaptureRun;

// The window picker: the frozen desktop over every monitor, a red frame
// around the window or control under the pointer (8-pixel cells) with its
// size in pixels beside it, and on a release the picked window in
// WindowCapHWND. Whatever closes it clears WindowSelection; Escape, and a
// release where the map has no window, set WindowSelectionCancelled and
// keep WindowCapHWND.
class FrmSelectWindow : public platform::forms::Form {
public:
    FrmSelectWindow(CaptureState& state, CapturePictures& pictures, CaptureRun& run);

    platform::forms::Shape* Sh = nullptr;
    // Polls the pointer, which moves the frame as a mouse move does.
    platform::forms::Timer* tMousMove = nullptr;
    platform::forms::Label* LXY = nullptr;

    // Shows the picker without waiting; a failure to open leaves it closed
    // and WindowSelection False.
    void Open();

    static constexpr int32_t kCellSize = 8;
    // Twips between the size label and a frame below the top edge.
    static constexpr double kLabelAbove = 300;
    static constexpr uint32_t kLabelColor = 0xC0C000;
    static constexpr uint32_t kLabelBack = 0x404040;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // A move of the pointer to (x, y), twips.
    void track(float x, float y);
    // The frame's size as "width X height", centred on it, above it or, at
    // the top edge, inside it.
    void placeLabel();
    void pick();

    CaptureState& state_;
    CapturePictures& pictures_;
    CaptureRun& run_;
    WindowPicking picking_;
};
