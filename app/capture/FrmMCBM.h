#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/WindowSnapshot.h"
#include "platform/forms/Form.h"

#include <cstdint>
#include <unordered_map>

namespace platform::forms {
class Shape;
class Timer;
} // namespace platform::forms
struct CaptureState;
struct CapturePictures;
class clsMakro;

// The overlay of the multi-area capture: a still copy of the desktop extent
// from the screen's origin, on which a red frame hugs the window under the
// pointer. A left click pastes the framed area onto CapturedPic, a Shift-drag
// a free rectangle; each lands where it lay relative to the top-left corner
// of the window that was in front when the overlay loaded (MCBMLeftTwips,
// MCBMTopTwips). The right release finishes, Escape cancels and sets
// FrozenSelectionCancelled. Whatever closes it clears FrozenSelectionActive.
// Positions on the form are twips, which over 15 are screen pixels.
class FrmMCBM : public platform::forms::Form {
public:
    FrmMCBM(CaptureState& state, CapturePictures& pictures, const clsMakro& currentMakro);

    platform::forms::Shape* Sh = nullptr;
    platform::forms::Shape* Rechteck = nullptr;
    platform::forms::Timer* Timer1 = nullptr;

    static constexpr int kCellSize = 16;
    static constexpr uint32_t kFrameRed = 0x0000FF;
    static constexpr int16_t kFrameWidth = 3;
    static constexpr int32_t kTopMostInterval = 200;

    // Pixels: the area the frozen copy and the window map cover.
    int32_t ExtentWidth() const { return extentWidth_; }
    int32_t ExtentHeight() const { return extentHeight_; }
    const platform::desktop::WindowMap& Cells() const { return cells_; }

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void prepareCanvas();
    void freezeDesktop();
    void mapWindows();
    void Timer1_Timer();
    // Moves Sh onto the window of the cell at (x, y) (twips); a place in no
    // cell or in a cell without window leaves it where it is.
    void frameWindowAt(float x, float y);
    // Stretches Rechteck from the press point to (x, y), whichever way the
    // drag goes.
    void stretchRectangle(float x, float y);
    void finish();
    // Twips of the form: the area's copy from the frozen picture onto the
    // canvas, which grows to hold it.
    void paste(double left, double top, double width, double height);

    CaptureState& state_;
    CapturePictures& pictures_;
    const clsMakro& currentMakro_;
    int32_t extentWidth_ = 0, extentHeight_ = 0;
    double tppx_ = 15, tppy_ = 15;
    platform::desktop::WindowMap cells_;
    // Screen pixels: each window of the map measured once.
    std::unordered_map<platform::desktop::HWND, platform::desktop::RECT> frames_;
    bool frameShown_ = false;
    // Twips: where the Shift-drag began.
    float pressX_ = 0, pressY_ = 0;
};
