#pragma once

#include "platform/desktop/DesktopBackend.h"
#include "platform/ui/DataObject.h"

#include <cstdint>
#include <string>

class DragOutHost;

// The main window's state of the drag-out.
struct DragOutState {
    // A drag was started by a mouse-down on a panel; cleared once the left
    // button is found up.
    bool DStart = false;
    // The name and format come from the action board: set by the board when
    // it is created and when a drag starts on its panel, cleared when it goes.
    bool DragActionboard = false;
    // The marker follows the cursor.
    bool DragMarkerActive = false;
    // Screen pixels, read every 10 ms.
    platform::desktop::POINT DragCursorPos;
};

// The drag of the last capture out of the program as one picture file in the
// data folder, with a translucent marker that follows the cursor.
namespace ModDragOut {

// Button 1 with a file name starts the drag, button 2 shows PopDrag; a step
// that fails is skipped.
void DragPanel_MouseDown(DragOutHost& host, DragOutState& state, int16_t Button);
// The action board's panel: no test of the name, and the board's name and
// format.
void ActionBoard_MouseDown(DragOutHost& host, DragOutState& state, int16_t Button);

// The drag's start: the marker at the cursor, the capture written into the
// data folder as "<name><extension>" and offered as the one file, copy only.
// A failure to write goes to the problem report and the drag offers no file.
void PicDrag_OLEStartDrag(
    DragOutHost& host, DragOutState& state, platform::ui::DataObject& Data, int32_t& AllowedEffects);
// The action board, or else the main window, shown.
void PicDrag_OLECompleteDrag(DragOutHost& host);

// tMousePos: the cursor read, and the marker moved while it follows.
void tMousePos_Timer(DragOutHost& host, DragOutState& state);
// The last step of a tmrKeyBoard tick: the marker follows while the
// physical left button is down, else the drag's flags are cleared and the
// marker ends.
void DragStateStep(DragOutHost& host, DragOutState& state);

// The marker's window region: an ellipse inscribed in the 8-pixel box at the
// centre, exclusive-or the 100-pixel square around it, in window pixels of a
// w x h window (bounds rounded, halves to even).
struct MarkerShape {
    int32_t holeLeft, holeTop, holeRight, holeBottom;
    int32_t squareLeft, squareTop, squareRight, squareBottom;
};
MarkerShape MarkerRegion(int32_t w, int32_t h);

// "<DataFolder>/<name><extension>" of a format index 0 to 5; "" for any other.
std::string TargetPath(const std::string& DataFolder, const std::string& name, int16_t format);

} // namespace ModDragOut
