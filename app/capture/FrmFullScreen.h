#pragma once

#include "app/capture/FrozenOverlay.h"
#include "app/capture/MagnifierPlace.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"

#include <cstdint>
#include <string>

namespace platform::forms {
class Line;
class PictureBox;
class Shape;
class Timer;
} // namespace platform::forms
struct CaptureState;
struct CapturePictures;
class CaptureRun;
class clsMakro;
class FrmLupe;
class FrmKoordinaten;

// The full-screen window in which the user drags a rectangle or an ellipse
// on the frozen desktop. Picture1 shows the frozen copy at its natural size
// from the screen's origin, so that a point of it in twips over 15 is the
// same point of the screen in pixels. The release leaves the area in
// CapturedPic; a cancel (Escape, a character key, the right button, a
// release without a drag) leaves CapturedPic without picture. Whatever
// closes it clears FrozenSelectionActive.
class FrmFullScreen : public platform::forms::Form, public FrozenOverlay {
public:
    FrmFullScreen(CaptureState& state, CapturePictures& pictures, CaptureRun& run,
        const clsMakro& currentMakro, FrmLupe& lupe, FrmKoordinaten& koordinaten);

    // 0 rectangle, 1 ellipse; read when the window loads and on release.
    int16_t FullMode = 0;

    platform::forms::PictureBox* Picture1 = nullptr;
    platform::forms::Line* LineH = nullptr;
    platform::forms::Line* LINEV = nullptr;
    platform::forms::Shape* Rechteck = nullptr;
    platform::forms::Timer* tMousMove = nullptr;
    platform::forms::Timer* Timer1 = nullptr;

    // One pointer tick: the frame grows to the pointer (never left of or
    // above the press), the companions and the cross-hair follow.
    void TrackCursor();
    // Clears the target to white (twips, persistent image on) and fills the
    // ellipse of centre (x, y) and radii rx, ry in black; nothing unless both
    // radii are positive.
    static void DrawEllipse(platform::forms::PictureBox& target, float x, float y, float rx, float ry);

    // FrozenOverlay
    platform::gdi::HDC Picture1hDC() const override;

    static constexpr uint32_t kCrossHairColor = 0x00FF00;
    static constexpr uint32_t kFrameColor = 0x0000FF;
    static constexpr int32_t kTrackInterval = 10;
    static constexpr int32_t kEscapePollInterval = 50;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void Picture1_MouseDown(int16_t Button, float X, float Y);
    void Picture1_MouseMove(int16_t Button);
    void Picture1_MouseUp();
    void Timer1_Timer();
    void cancelByKey();
    void unloadCompanions();
    void emptyBuffer();
    // The selection as the buffer's picture; none for a frame of two pixels
    // or less in either direction.
    void captureRectangle();
    void captureEllipse();
    bool showsLupe() const;
    // The readout text of a mouse move: the size the release will give while
    // only the left button is held, the pointer's position otherwise.
    std::string ReadoutText(int16_t button) const;

    CaptureState& state_;
    CapturePictures& pictures_;
    CaptureRun& run_;
    const clsMakro& currentMakro_;
    FrmLupe& lupe_;
    FrmKoordinaten& koordinaten_;
    platform::desktop::POINT CursorPos;
    ScreenExtent extent_;
};
