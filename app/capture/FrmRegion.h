#pragma once

#include "app/capture/FrozenOverlay.h"
#include "app/capture/MagnifierPlace.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Shape.h"

#include <cstdint>

namespace platform::forms {
class PictureBox;
class Timer;
} // namespace platform::forms
struct CaptureState;
struct CapturePictures;
class clsMakro;
class FrmLupe;
class FrmKoordinaten;

// The full-screen window in which the user draws an outline on the frozen
// desktop, freehand or as a polygon, by the selection flag its capture
// source has set. The right button cuts the outline out into CapturedPic
// (ModRegions::CutPolygonRegion); Escape leaves CapturedPic without picture.
// Either way the window unloads and both flags end False.
class FrmRegion : public platform::forms::Form, public FrozenOverlay {
public:
    FrmRegion(CaptureState& state, CapturePictures& pictures, const clsMakro& currentMakro, FrmLupe& lupe,
        FrmKoordinaten& koordinaten);

    platform::forms::PictureBox* Picture1 = nullptr;
    platform::forms::Line* LINEV = nullptr;
    platform::forms::Line* LineH = nullptr;
    platform::forms::Shape* Shape1 = nullptr;
    platform::forms::Timer* tMousMove = nullptr;
    platform::forms::Timer* Timer1 = nullptr;
    // The outline: segment i ends at corner i, and each starts where the one
    // before ends; the start of segment 0 is (FirstX, FirstY). Twips of
    // Picture1. Element 0 exists while the window is loaded.
    platform::forms::ControlArray<platform::forms::Line> Line1 { Controls(), "Line1" };
    // The highest index the outline may reach: a move at the limit moves the
    // last segment's end and adds none.
    static constexpr int16_t kLastSegment = 32767;

    // True from the first left press; in freehand mode False again after
    // each release.
    bool Drawing = false;
    // Twips, whole: where the last segment was started.
    int32_t ClickX = 0, ClickY = 0;
    // Twips, whole: the outline's first point.
    int32_t FirstX = 0, FirstY = 0;

    // One tick of the pointer timer: cross-hair, companions and readout
    // follow the pointer.
    void TrackCursor();

    // FrozenOverlay
    platform::gdi::HDC Picture1hDC() const override;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Timer1_Timer();
    void addSegment(float x, float y);
    void unloadCompanions();

    CaptureState& state_;
    CapturePictures& pictures_;
    const clsMakro& currentMakro_;
    FrmLupe& lupe_;
    FrmKoordinaten& koordinaten_;
    // Screen pixels.
    platform::desktop::POINT CursorPos;
    ScreenExtent extent_;
};
