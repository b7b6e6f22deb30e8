#pragma once

#include "app/capture/WindowPicking.h"
#include "platform/forms/Form.h"

#include <cstdint>

namespace platform::forms {
class Shape;
class Timer;
} // namespace platform::forms
struct CaptureState;
struct CapturePictures;
class clsMakro;

// The object overlay: the frozen desktop over every monitor, a red frame
// around the window or control under the pointer (16-pixel cells), and on
// a release the picked window, copied from the frozen picture, in
// CapturedPic and its handle in ObjectCapHWND. Whatever closes it clears
// FrozenSelectionActive; closing it without a pick (Escape, a release where
// the map has no window) sets FrozenSelectionCancelled.
class FrmCBM : public platform::forms::Form {
public:
    FrmCBM(CaptureState& state, CapturePictures& pictures, const clsMakro& currentMakro);

    platform::forms::Shape* Sh = nullptr;
    // Polls the pointer, which moves the frame as a mouse move does.
    platform::forms::Timer* tMousMove = nullptr;

    static constexpr int32_t kCellSize = 16;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // The picked window's rectangle of the frozen picture as CapturedPic's
    // picture, KeyColor where it leaves the desktop; false for a window
    // without a rectangle.
    bool copyPicked();

    CaptureState& state_;
    CapturePictures& pictures_;
    const clsMakro& currentMakro_;
    WindowPicking picking_;
    bool picked_ = false;
};
