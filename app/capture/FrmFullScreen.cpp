/*
 * Lets the user drag a rectangle or an ellipse over a frozen desktop copy and cuts that area into
 * CapturedPic. A press places an empty frame, the tMousMove ticks grow it through TrackCursor, and
 * the release measures it, captures by FullMode and unloads. The buffer is emptied on load, so a
 * cancel before the release leaves no picture. Rechteck holds the selection in twips, and its
 * visibility doubles as the sign that a selection has begun. Form_Unload clears
 * FrozenSelectionActive and closes the magnifier and readout if the profile shows them.
 */
#include "app/capture/FrmFullScreen.h"

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureRun.h"
#include "app/capture/CaptureState.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/MagnifierPlace.h"
#include "app/capture/ModCapture.h"
#include "app/foundation/ModPixel.h"
#include "app/imaging/KeyColor.h"
#include "app/profiles/clsMakro.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"
#include "platform/ui/DoEvents.h"

using namespace platform::forms;
using platform::core::resumeNext;
using platform::core::roundHalfEven;

namespace {
constexpr int kEscapeKey = 0x1B;
constexpr uint32_t kWindowBackground = 0x80000005;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
// Twips: the ellipse's box is the frame widened by its border, and the
// margin to the right and below is the room of a drop shadow, or one pixel.
constexpr double kEllipseBorder = 14;
constexpr double kShadowMargin = 180;
constexpr double kPlainMargin = 15;
// The frame's border is left out of the picture: a frame of this many
// pixels or less gives none.
constexpr int32_t kEmptySelection = 2;

// A box prepared to take a black-on-white mask in twips.
void prepareMask(PictureBox& box)
{
    box.ScaleMode(vbTwips);
    box.BackColor(kWhite);
    box.BorderStyle(0);
    box.AutoRedraw(true);
    box.FillStyle(0);
    box.FillColor(kBlack);
}
} // namespace

FrmFullScreen::FrmFullScreen(CaptureState& state, CapturePictures& pictures, CaptureRun& run,
    const clsMakro& currentMakro, FrmLupe& lupe, FrmKoordinaten& koordinaten)
    : Form("FrmFullScreen")
    , state_(state)
    , pictures_(pictures)
    , run_(run)
    , currentMakro_(currentMakro)
    , lupe_(lupe)
    , koordinaten_(koordinaten)
{
    DressOverlay(*this);
}

void FrmFullScreen::createControls()
{
    // The lines and the frame are children of Picture1, so they share its twip coordinates with
    // the mouse events.
    static const ControlRow<FrmFullScreen> controls[] = {
        { "Picture1", field<&FrmFullScreen::Picture1> },
        { "LineH", field<&FrmFullScreen::LineH>, "Picture1" },
        { "LINEV", field<&FrmFullScreen::LINEV>, "Picture1" },
        { "Rechteck", field<&FrmFullScreen::Rechteck>, "Picture1" },
        { "tMousMove", field<&FrmFullScreen::tMousMove> },
        { "Timer1", field<&FrmFullScreen::Timer1> },
    };
    makeControls(*this, controls);
    Picture1->BackColor(kWindowBackground);
    Picture1->BorderStyle(0);
    Picture1->Appearance(0);
    Picture1->AutoSize(true);
    for (platform::forms::Line* line : { LineH, LINEV }) {
        line->BorderColor(kCrossHairColor);
        line->BorderWidth(2);
        line->Visible(false);
    }
    Rechteck->BorderColor(kFrameColor);
    Rechteck->BorderWidth(2);
    Rechteck->BorderStyle(1);
    Rechteck->Visible(false);
    tMousMove->Interval(kTrackInterval);
    tMousMove->TimerEvent = [this] { TrackCursor(); };
    // A second, slower timer polls the Escape key itself, so the cancel does not depend on the
    // overlay having the keyboard focus.
    Timer1->Interval(kEscapePollInterval);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
    Picture1->MouseDown
        = [this](int16_t button, int16_t, float x, float y) { Picture1_MouseDown(button, x, y); };
    Picture1->MouseMove = [this](int16_t button, int16_t, float, float) { Picture1_MouseMove(button); };
    Picture1->MouseUp = [this](int16_t, int16_t, float, float) { Picture1_MouseUp(); };
    Picture1->KeyPress = [this](int16_t& ascii) {
        cancelByKey();
        // Taken here, so that the window does not cancel a second time.
        ascii = 0;
    };
}

void FrmFullScreen::Form_Load()
{
    Picture1->Move(0, 0, Width(), Height());
    extent_ = VirtualScreenExtent(state_);
    Rechteck->ShapeKind(FullMode == 1 ? vbShapeOval : vbShapeRectangle);
    TopMost(true);
    emptyBuffer();
    if (showsLupe()) {
        ShowCompanions(*this, lupe_, koordinaten_);
        // The readout shows the pointer's position from the start, not its
        // design text until the first move.
        resumeNext([&] {
            platform::desktop::GetCursorPos(&CursorPos);
            koordinaten_.LXY->Caption(ReadoutText(0));
        });
    }
}

void FrmFullScreen::Form_Resize()
{
    // A resize can come before createControls has made the box.
    if (Picture1)
        Picture1->Move(0, 0, Width(), Height());
}

bool FrmFullScreen::showsLupe() const
{
    return currentMakro_.ShowLupe == 1;
}

void FrmFullScreen::emptyBuffer()
{
    loaded(pictures_.CapturedPic).Picture(nullptr);
}

platform::gdi::HDC FrmFullScreen::Picture1hDC() const
{
    return Picture1 ? Picture1->hDC() : 0;
}

void FrmFullScreen::TrackCursor()
{
    // Each step below has its own resumeNext, so a failure in one still lets the frame, companions
    // and cross-hair follow.
    const double tppx = Screen().TwipsPerPixelX(), tppy = Screen().TwipsPerPixelY();
    resumeNext([&] { platform::desktop::GetCursorPos(&CursorPos); });
    resumeNext([&] {
        // With the press at pixel 100 the frame's left is 1500 twips at 15 a pixel; a pointer at
        // 140 gives width 600. At 90 the result is -150, so the width keeps its last value.
        const double width = CursorPos.x * tppx - Rechteck->Left();
        if (width >= 0)
            Rechteck->Width(width);
    });
    resumeNext([&] {
        const double height = CursorPos.y * tppy - Rechteck->Top();
        if (height >= 0)
            Rechteck->Height(height);
    });
    // The companions are placed only while they show: moving a window that
    // is not loaded would load it and leave it behind.
    if (showsLupe() && lupe_.Loaded() && koordinaten_.Loaded())
        resumeNext([&] {
            const int16_t place
                = ChooseMagnifierPlace(CursorPos, extent_, Rechteck->Visible(), lupe_, koordinaten_);
            PlaceMagnifier(
                place, CursorPos, false, lupe_, koordinaten_, { Rechteck->Left(), Rechteck->Top() });
        });
    resumeNext([&] {
        const double y = CursorPos.y * tppy;
        LineH->X1(0);
        LineH->Y1(y);
        LineH->X2(Picture1->ScaleWidth());
        LineH->Y2(y);
        LineH->Visible(true);
    });
    resumeNext([&] {
        const double x = CursorPos.x * tppx;
        LINEV->X1(x);
        LINEV->Y1(0);
        LINEV->X2(x);
        LINEV->Y2(Picture1->ScaleHeight());
        LINEV->Visible(true);
    });
}

std::string FrmFullScreen::ReadoutText(int16_t button) const
{
    if (button == vbLeftButton) {
        const auto twips = [](double v) { return static_cast<int32_t>(roundHalfEven(v)); };
        // The 2 pixels taken off are the frame's border, which the picture leaves out: a frame
        // 1530 twips wide is 102 pixels at 15 twips each and reads 100.
        return std::to_string(TwipsToPixelsX(twips(Rechteck->Width())) - 2) + " X "
            + std::to_string(TwipsToPixelsY(twips(Rechteck->Height())) - 2);
    }
    return std::to_string(CursorPos.x) + " X " + std::to_string(CursorPos.y);
}

void FrmFullScreen::Picture1_MouseDown(int16_t Button, float X, float Y)
{
    if (Button == vbRightButton) {
        if (showsLupe())
            unloadCompanions();
        Unload();
        return;
    }
    // Starts at zero size, so a click without a drag ends below the minimum. Making the frame
    // visible is what lets Picture1_MouseUp accept the release.
    Rechteck->Move(X, Y, 0, 0);
    Rechteck->Visible(true);
}

void FrmFullScreen::Picture1_MouseMove(int16_t Button)
{
    resumeNext([&] {
        if (koordinaten_.LXY)
            koordinaten_.LXY->Caption(ReadoutText(Button));
    });
}

void FrmFullScreen::Picture1_MouseUp()
{
    // Only a press on the overlay starts a selection: the release of a click
    // that began before the overlay showed would take the frame from the
    // screen's corner.
    if (!Rechteck->Visible())
        return;
    // The frame follows the pointer by ticks; one more, so that a release
    // right after a move takes the frame the pointer ended on.
    TrackCursor();
    // Only the visibility changes; position and size stay readable for the capture below.
    Rechteck->Visible(false);
    // Lets the hiding take effect before the capture. Other events run here too, and one of them
    // may close the window, hence the check that follows.
    platform::ui::DoEvents();
    if (!Loaded())
        return;
    if (koordinaten_.Loaded())
        koordinaten_.Hide();
    if (lupe_.Loaded()) {
        lupe_.Hide();
        lupe_.Unload();
    }
    // Repaints the frozen copy before captureRectangle passes this box's window on as the source.
    Picture1->Refresh();
    const int32_t width = static_cast<int32_t>(roundHalfEven(Rechteck->Width() / Screen().TwipsPerPixelX()));
    const int32_t height
        = static_cast<int32_t>(roundHalfEven(Rechteck->Height() / Screen().TwipsPerPixelY()));
    PictureBox& buffer = loaded(pictures_.CapturedPic);
    // Either direction is enough to reject: 300 by 2 pixels gives no picture, 3 by 3 is the
    // smallest frame that is captured.
    if (width <= kEmptySelection || height <= kEmptySelection)
        buffer.Picture(nullptr);
    else {
        if (FullMode == 0)
            captureRectangle();
        else
            captureEllipse();
        // captureEllipse only paints into the box; this turns its drawing into the picture.
        buffer.Picture(buffer.Image());
    }
    state_.FrozenSelectionActive = false;
    Unload();
}

void FrmFullScreen::captureRectangle()
{
    const auto pixels
        = [](double twips, double perPixel) { return static_cast<int32_t>(roundHalfEven(twips / perPixel)); };
    const double tppx = Screen().TwipsPerPixelX(), tppy = Screen().TwipsPerPixelY();
    platform::desktop::HWND hWnd = static_cast<platform::desktop::HWND>(Picture1->hWnd());
    // The sizes go in as height, then width, after left and top; swapping them would still
    // compile.
    loaded(pictures_.CapturedPic)
        .Picture(ModCapture::Capture(state_, pictures_, ModCapture::FrozenRegion, hWnd,
            pixels(Rechteck->Left(), tppx), pixels(Rechteck->Top(), tppy), pixels(Rechteck->Height(), tppy),
            pixels(Rechteck->Width(), tppx)));
}

// Works in the buffer alone: draws a black ellipse on white as a mask, combines it with the frozen
// copy at full overlay size, then shrinks the buffer and copies only the ellipse's box back.
void FrmFullScreen::captureEllipse()
{
    PictureBox& buffer = loaded(pictures_.CapturedPic);
    const double left = Rechteck->Left(), top = Rechteck->Top();
    const double width = Rechteck->Width(), height = Rechteck->Height();
    prepareMask(buffer);
    // As large as the overlay, so that the mask and the frozen copy line up at the same
    // coordinates.
    buffer.Width(Width());
    buffer.Height(Height());
    // A frame of 3000 by 1500 twips gives 3014 by 1514 and an aspect of about 0.502. The radii are
    // then 1500 and about 753, so the height follows the widened box, not the bare frame.
    const double ww = roundHalfEven(width + kEllipseBorder), hh = roundHalfEven(height + kEllipseBorder);
    const double aspect = hh / ww;
    const double rx = width / 2;
    DrawEllipse(buffer, static_cast<float>(left + width / 2), static_cast<float>(top + height / 2),
        static_cast<float>(rx), static_cast<float>(rx * aspect));
    // Taken out before Cls, as the same box is used again for the next stage.
    const platform::ole::Picture mask = buffer.Image();
    buffer.Cls();
    buffer.BackColor(currentMakro_.DropShadow == 1 ? static_cast<uint32_t>(KeyColor)
                                                   : static_cast<uint32_t>(currentMakro_.CapBackColor));
    // Frozen XOR mask-AND XOR frozen: the screen inside the ellipse, the
    // background outside it.
    const platform::ole::Picture& frozen = Picture1->Picture();
    // Per pixel, with background 0x0A and frozen 0x0C: the first XOR gives 0x06. Inside, the black
    // mask makes it 0 and the last XOR gives 0x0C; outside, white keeps 0x06 and the XOR gives
    // back 0x0A. The order of the three copies matters.
    buffer.PaintPicture(frozen, 0, 0, {}, {}, {}, {}, {}, {}, platform::gdi::SRCINVERT);
    buffer.PaintPicture(mask, 0, 0, {}, {}, {}, {}, {}, {}, platform::gdi::SRCAND);
    buffer.PaintPicture(frozen, 0, 0, {}, {}, {}, {}, {}, {}, platform::gdi::SRCINVERT);
    const platform::ole::Picture masked = buffer.Image();
    buffer.Cls();
    const double margin = currentMakro_.DropShadow != 0 ? kShadowMargin : kPlainMargin;
    // The 3014 twips of the example become 3029 with the plain margin. The copy below fills only
    // ww by hh, so the strip to the right and below keeps the background colour.
    buffer.Width(ww + margin);
    buffer.Height(hh + margin);
    buffer.PaintPicture(masked, 0, 0, ww, hh, left, top, ww, hh, platform::gdi::SRCCOPY);
}

void FrmFullScreen::DrawEllipse(PictureBox& target, float x, float y, float rx, float ry)
{
    // Written as a negation so that a radius that is not a number is turned away too, and the
    // division below never meets zero.
    if (!(rx > 0 && ry > 0))
        return;
    prepareMask(target);
    // Radii 100 and 50 give aspect 0.5 and pass 100; radii 50 and 100 give aspect 2 and pass 100
    // as well, the longer one each time.
    const double aspect = static_cast<double>(ry) / rx;
    // The primitive's radius runs along x below aspect 1 and along y above.
    target.Circle(x, y, aspect <= 1 ? rx : ry, kBlack, aspect);
}

void FrmFullScreen::Timer1_Timer()
{
    // The sign bit of the result is set while the key is down, so a negative value means Escape is
    // held at this tick.
    if (platform::desktop::GetAsyncKeyState(kEscapeKey) < 0) {
        tMousMove->Enabled(false);
        emptyBuffer();
        Unload();
    }
}

void FrmFullScreen::Form_KeyPress(int16_t& KeyAscii)
{
    cancelByKey();
    KeyAscii = 0;
}

void FrmFullScreen::cancelByKey()
{
    // A key may still arrive after the window has closed; without this the run would be told of
    // the cancel again.
    if (!Loaded())
        return;
    // Guarded one by one, so that a failure in the run's handlers cannot keep the overlay open.
    resumeNext([&] { run_.RestoreTrayIcon(); });
    resumeNext([&] { run_.StopCaptureTimer(); });
    if (showsLupe())
        resumeNext([&] { unloadCompanions(); });
    Unload();
}

void FrmFullScreen::unloadCompanions()
{
    // Does nothing for a companion already closed, so the cancel paths may call it and Form_Unload
    // again after them.
    for (Form* companion : { static_cast<Form*>(&koordinaten_), static_cast<Form*>(&lupe_) })
        if (companion->Loaded()) {
            companion->Hide();
            companion->Unload();
        }
}

void FrmFullScreen::Form_QueryUnload(int16_t&, int16_t)
{
    // Stops the ticks before the window goes, since TrackCursor works on its controls.
    tMousMove->Enabled(false);
}

void FrmFullScreen::Form_Unload(int16_t&)
{
    // Owned, they may have gone before; hiding one that is not loaded
    // would load it again.
    if (showsLupe())
        unloadCompanions();
    state_.FrozenSelectionActive = false;
}
