/*
 * Lets the user outline an area on a screen-covering picture, as a polygon clicked corner by
 * corner or as a freehand line drawn with the button held. Two flags in the shared capture state
 * choose between them. The outline is a growing array of line controls: moves stretch the last
 * one, and each new corner adds another. A right press cuts the region out of it onto the canvas,
 * while Escape empties the canvas; both unload the form. A fast timer keeps the cross-hair and the
 * two companion windows at the pointer, and a slower one watches for Escape.
 */
#include "app/capture/FrmRegion.h"

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/MagnifierPlace.h"
#include "app/capture/ModRegions.h"
#include "app/profiles/clsMakro.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Timer.h"

#include <string>

using namespace platform::forms;
// Inside the form, Line names its drawing method.
using LineControl = platform::forms::Line;

namespace {

// OLE colours.
constexpr uint32_t kOutlineRed = 0x0000FF;
constexpr uint32_t kCrossHairGreen = 0x00FF00;
constexpr uint32_t kPictureBackground = 0x80000005;
constexpr int16_t kOutlineWidth = 2;
// Twips: the closing circle, centred on the pointer.
constexpr double kClosingCircle = 180;
constexpr int kVkEscape = 0x1B;

// Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t roundedTwips(float value)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(value));
}

void placeLine(LineControl& line, double x1, double y1, double x2, double y2)
{
    line.X1(x1);
    line.Y1(y1);
    line.X2(x2);
    line.Y2(y2);
}

} // namespace

FrmRegion::FrmRegion(CaptureState& state, CapturePictures& pictures, const clsMakro& currentMakro,
    FrmLupe& lupe, FrmKoordinaten& koordinaten)
    : Form("FrmRegion")
    , state_(state)
    , pictures_(pictures)
    , currentMakro_(currentMakro)
    , lupe_(lupe)
    , koordinaten_(koordinaten)
{
    DressOverlay(*this);
}

void FrmRegion::createControls()
{
    Picture1 = &add<PictureBox>("Picture1");
    Picture1->BorderStyle(0);
    Picture1->Appearance(0);
    Picture1->BackColor(kPictureBackground);
    Picture1->ScaleMode(vbTwips);
    Picture1->AutoSize(true);
    Picture1->MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1->MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    Picture1->MouseUp = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseUp(b, s, x, y); };

    const auto crossHair = [this](const char* name) {
        LineControl& line = add<LineControl>(name, Picture1);
        line.BorderColor(kCrossHairGreen);
        line.BorderWidth(kOutlineWidth);
        return &line;
    };
    LINEV = crossHair("LINEV");
    LineH = crossHair("LineH");

    Shape1 = &add<Shape>("Shape1", Picture1);
    Shape1->ShapeKind(vbShapeCircle);
    Shape1->BorderColor(kOutlineRed);
    Shape1->BorderWidth(kOutlineWidth);
    // Transparent filling, so the corner inside the circle stays visible.
    Shape1->FillStyle(1);
    Shape1->Move(0, 0, kClosingCircle, kClosingCircle);
    Shape1->Visible(false);

    // Element 0 is the first edge of the outline and the base from which addSegment loads the
    // others. It stays hidden until the first press places it.
    LineControl& first = add<LineControl>("Line1", Picture1, 0);
    first.BorderColor(kOutlineRed);
    first.BorderWidth(kOutlineWidth);
    first.Visible(false);

    tMousMove = &add<Timer>("tMousMove");
    tMousMove->Interval(10);
    tMousMove->TimerEvent = [this] { TrackCursor(); };
    Timer1 = &add<Timer>("Timer1");
    Timer1->Interval(50);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
}

void FrmRegion::Form_Load()
{
    // Clears what an earlier outline left behind, so the first press counts as a new start.
    Drawing = false;
    ClickX = ClickY = FirstX = FirstY = 0;
    Picture1->Move(0, 0, ScaleWidth(), ScaleHeight());
    extent_ = VirtualScreenExtent(state_);
    TopMost(true);
    loaded(pictures_.CapturedPic).Picture(nullptr);
    // The companions must be loaded before the call to TrackCursor below, which leaves them alone
    // otherwise.
    if (currentMakro_.ShowLupe == 1)
        ShowCompanions(*this, lupe_, koordinaten_);
    // Cross-hair and companions are where the pointer is from the start, not
    // where a new window goes until the first tick.
    TrackCursor();
}

void FrmRegion::Form_Resize()
{
    Picture1->Move(0, 0, ScaleWidth(), ScaleHeight());
}

void FrmRegion::Form_Unload(int16_t&)
{
    // Cleared here so that the selection ends whichever way the form closes.
    state_.PolygonSelectionActive = false;
    state_.FreehandSelectionActive = false;
    if (currentMakro_.ShowLupe == 1)
        unloadCompanions();
    // The controls end with the window.
    Picture1 = nullptr;
    LINEV = LineH = nullptr;
    Shape1 = nullptr;
    tMousMove = Timer1 = nullptr;
}

// Gives 0 before the controls exist and after unloading, so a caller can ask at any time and must
// be ready for no picture.
platform::gdi::HDC FrmRegion::Picture1hDC() const
{
    return Picture1 ? Picture1->hDC() : 0;
}

void FrmRegion::TrackCursor()
{
    using platform::core::resumeNext;
    const double tppx = Screen().TwipsPerPixelX(), tppy = Screen().TwipsPerPixelY();
    resumeNext([&] { platform::desktop::GetCursorPos(&CursorPos); });
    resumeNext([&] {
        // Screen pixels become twips of Picture1 directly, which holds while the picture's corner
        // lies at the screen's origin. At 15 twips per pixel a pointer at (400, 300) puts the
        // horizontal line at 4500 and the vertical one at 6000.
        const double y = CursorPos.y * tppy;
        placeLine(*LineH, 0, y, Picture1->ScaleWidth(), y);
        const double x = CursorPos.x * tppx;
        placeLine(*LINEV, x, 0, x, Picture1->ScaleHeight());
        LineH->Visible(true);
        LINEV->Visible(true);
    });
    // The companions exist only while the profile shows them.
    if (!lupe_.Loaded() || !koordinaten_.Loaded())
        return;
    resumeNext([&] {
        const int16_t place = ChooseMagnifierPlace(CursorPos, extent_, false, lupe_, koordinaten_);
        PlaceMagnifier(place, CursorPos, state_.PolygonSelectionActive, lupe_, koordinaten_);
    });
    resumeNext([&] {
        if (koordinaten_.LXY)
            koordinaten_.LXY->Caption(std::to_string(CursorPos.x) + " X " + std::to_string(CursorPos.y));
    });
}

void FrmRegion::Picture1_MouseDown(int16_t Button, int16_t, float X, float Y)
{
    if (Button == vbLeftButton) {
        Drawing = true;
        // The highest index tells how far the outline is: 0 means no corner has been added yet, so
        // this press sets the starting point and a line of no length.
        const int16_t n = Line1.UBound();
        if (n == 0) {
            LineControl& first = Line1(0);
            first.Visible(true);
            FirstX = roundedTwips(X);
            FirstY = roundedTwips(Y);
            placeLine(first, X, Y, X, Y);
        }
        // Joins the newest line to the end of the one before it, so the outline has no gap if the
        // pointer moved between the two events.
        if (n > 1) {
            LineControl& last = Line1(n);
            const LineControl& before = Line1(static_cast<int16_t>(n - 1));
            last.X1(before.X2());
            last.Y1(before.Y2());
        }
    } else if (Button == vbRightButton) {
        // The cut needs the line controls, so it comes before unloading, which ends them. The
        // timers stop first so that no tick works on a closing form.
        ModRegions::CutPolygonRegion(*this, loaded(pictures_.CapturedPic));
        state_.PolygonSelectionActive = false;
        Timer1->Enabled(false);
        tMousMove->Enabled(false);
        unloadCompanions();
        Unload();
    }
}

void FrmRegion::Picture1_MouseMove(int16_t Button, int16_t, float X, float Y)
{
    // The last line is ended at the pointer before a new one is added, so the new one starts where
    // the old one stops. With the left button held each move adds a piece, which is how a freehand
    // line grows.
    if (Drawing) {
        LineControl& last = Line1(Line1.UBound());
        last.X2(X);
        last.Y2(Y);
    }
    if (Button == vbLeftButton && Drawing)
        addSegment(X, Y);
    // The circle marks a closed outline: it shows when the pointer is exactly on the starting
    // point and at least two segments were added. Half of its 180 twips is taken off to centre it.
    if (X == FirstX && Y == FirstY && Line1.UBound() > 1) {
        Shape1->Move(X - kClosingCircle / 2, Y - kClosingCircle / 2);
        Shape1->Visible(true);
    } else {
        Shape1->Visible(false);
    }
}

void FrmRegion::Picture1_MouseUp(int16_t, int16_t, float X, float Y)
{
    // Before the first press there is no outline to add a corner to: the
    // corner would join the screen's origin.
    if (state_.PolygonSelectionActive && Drawing)
        addSegment(X, Y);
    // Ends the freehand line; without this, moves after the release would go on dragging its last
    // piece.
    if (state_.FreehandSelectionActive)
        Drawing = false;
}

void FrmRegion::addSegment(float x, float y)
{
    // Once the highest index reaches the limit, further corners are dropped without a message and
    // the last line goes on following the pointer.
    const int16_t n = Line1.UBound();
    if (n >= kLastSegment)
        return;
    LineControl& segment = Line1.Load(static_cast<int16_t>(n + 1));
    segment.BorderColor(kOutlineRed);
    segment.BorderStyle(1);
    segment.BorderWidth(1);
    // A control loaded into an array starts hidden, so it has to be shown. It has no length until
    // the next move stretches it.
    segment.Visible(true);
    ClickX = roundedTwips(x);
    ClickY = roundedTwips(y);
    placeLine(segment, ClickX, ClickY, ClickX, ClickY);
    segment.Refresh();
}

void FrmRegion::Timer1_Timer()
{
    // The high bit says that the key is down at this moment. Asking the system instead of waiting
    // for a key event works without the keyboard focus.
    if ((platform::desktop::GetAsyncKeyState(kVkEscape) & 0x8000) == 0)
        return;
    tMousMove->Enabled(false);
    loaded(pictures_.CapturedPic).Picture(nullptr);
    Unload();
}

// A right press calls this and Form_Unload may call it again, so unloading a companion that is
// already closed has to stay harmless.
void FrmRegion::unloadCompanions()
{
    lupe_.Unload();
    koordinaten_.Unload();
}
