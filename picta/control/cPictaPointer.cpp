// The pointer over a control without a window (hit tests and a poll), the
// fade, and the host's mouse, key and drop notifications as events.
#include "picta/control/PictaIds.h"
#include "picta/control/PictaInstances.h"
#include "picta/control/PixelRounding.h"
#include "picta/control/cPicta.h"

#include "platform/desktop/Desktop.h"
#include "platform/forms/Constants.h"
#include "platform/ui/DataObject.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MouseCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace picta {

namespace ui = platform::ui;
using platform::core::Variant;

namespace {

// A tick reaches the instance of the identity while it lives.
ui::TIMERPROC tickOf(int32_t identity, void (cPicta::*handler)(ui::Hwnd, uint32_t, uintptr_t, uint32_t))
{
    // The callback holds the identity, not a pointer to the control, so a tick that arrives after
    // the control has gone finds no instance and does nothing.
    return [identity, handler](ui::Hwnd window, uint32_t message, uintptr_t id, uint32_t time) {
        if (cPicta* instance = PictaInstances::find(identity))
            (instance->*handler)(window, message, id, time);
    };
}

} // namespace

// Answers the host's hit test and also detects the pointer's arrival. The coordinator records one
// holder at a time, by identity, with 0 for none; a hit by a control that isn't the holder makes
// it the holder and starts the poll that later notices the pointer leaving.
void cPicta::UserControl_HitTest(float X, float Y, int16_t& HitResult)
{
    // HitResult is written only on a hit; otherwise the value passed in by the host stays and is
    // what the tests below see.
    if (inHitArea(roundPixels(X), roundPixels(Y)))
        HitResult = 3;
    if (!userMode() || !coordinator_)
        return;
    const int32_t holder = coordinator_->CapturedControl();
    // Already the holder: a hit needs nothing more, while a miss stops the poll and gives up the
    // capture.
    if (holder == identity_) {
        if (HitResult != 0)
            return;
        stopTracking();
        coordinator_->CapturedControl(0);
        return;
    }
    // Another control's hold is cleared even when this one is missed; only a hit goes on to take
    // it over.
    if (holder != 0) {
        coordinator_->CapturedControl(0);
        if (HitResult != 3)
            return;
    } else if (HitResult != 3) {
        return;
    }
    // The control has no window to ask for its position, so it is derived from the cursor. With
    // the cursor at screen x 500, the container's client area at 400 and X 30, the origin is 70;
    // the poll then gets 500 - 400 - 70 = 30 again.
    platform::gdi::POINT cursor {}, origin {};
    platform::desktop::GetCursorPos(&cursor);
    ui::ClientToScreen(ContainerWindow_, &origin);
    ControlOrigin_
        = { roundPixels(double(cursor.x - origin.x) - X), roundPixels(double(cursor.y - origin.y) - Y) };
    // The capture is taken before the event, so a further hit during the handler finds this
    // control the holder and doesn't raise MouseEnter again.
    coordinator_->CapturedControl(identity_);
    raise(PictaIds::kMouseEnter);
    ui::SetTimer(ContainerWindow_, pollTimerId(), 100, tickOf(identity_, &cPicta::MouseTimerTick));
    mHWND_ = static_cast<int32_t>(ContainerWindow_);
    TrackingActive_ = true;
}

// Each tick kills its timer and sets it again only while the pointer is over the hit area, so the
// poll ends by itself once the pointer leaves or another control takes the capture.
void cPicta::MouseTimerTick(ui::Hwnd window, uint32_t, uintptr_t id, uint32_t)
{
    ui::KillTimer(window, id);
    if (!coordinator_ || coordinator_->CapturedControl() != identity_) {
        TrackingActive_ = false;
        return;
    }
    platform::gdi::POINT cursor {};
    platform::desktop::GetCursorPos(&cursor);
    // The hit area alone is not enough: another window may cover the container at that point.
    bool over = platform::desktop::WindowFromPoint(cursor) == window;
    if (over) {
        platform::gdi::POINT origin {};
        ui::ClientToScreen(ContainerWindow_, &origin);
        over = inHitArea(cursor.x - origin.x - ControlOrigin_.x, cursor.y - origin.y - ControlOrigin_.y);
    }
    if (over)
        ui::SetTimer(window, id, 100, tickOf(identity_, &cPicta::MouseTimerTick));
    else
        coordinator_->CapturedControl(0);
}

// Replaces a running fade and takes the first step at once. The sign of FadeStepPercent is
// ignored, as the direction follows from the target. From 100 to 0 by 10 every 30 ms takes ten
// steps with nine waits, about 270 ms.
void cPicta::Fade(int32_t FinalOpacity, int32_t FadeStepPercent, int32_t FadeDelayInterval)
{
    stopFade();
    FinalOpacity = std::clamp(FinalOpacity, 0, 100);
    // Nothing to do, but a fade that was running has already been stopped, and FadeTerminated is
    // not raised.
    if (FadeStepPercent == 0 || FinalOpacity == Opacity_)
        return;
    int32_t step = std::abs(FadeStepPercent);
    if (FinalOpacity < Opacity_)
        step = -step;
    FadeTarget_ = FinalOpacity;
    FadeStep_ = step;
    FadeInterval_ = std::max(FadeDelayInterval, 10);
    FadeTimerTick(ContainerWindow_, 0, fadeTimerId(), 0);
}

void cPicta::FadeTimerTick(ui::Hwnd window, uint32_t, uintptr_t id, uint32_t)
{
    ui::KillTimer(window, id);
    const int32_t step = FadeStep_;
    // Tests the next value, so the opacity can't overshoot: from 0 to 100 by 30 it goes 30, 60,
    // 90, and then, as 120 would pass the target, straight to 100.
    const bool atEnd = step >= 0 ? Opacity_ + step >= FadeTarget_ : FadeTarget_ >= Opacity_ + step;
    if (!atEnd) {
        letOpacity(Opacity_ + step);
        ui::SetTimer(
            window, id, static_cast<uint32_t>(FadeInterval_), tickOf(identity_, &cPicta::FadeTimerTick));
        return;
    }
    // The fade's state is settled before the event, which comes last, so a handler may start a new
    // Fade without having it overwritten here.
    FadeStep_ = 0;
    letOpacity(FadeTarget_);
    std::vector<Variant> arguments { Variant(Opacity_) };
    raise(PictaIds::kFadeTerminated, arguments);
}

float cPicta::toContainer(float value, bool vertical) const
{
    // Starting from the pixel value means that a failed conversion leaves the coordinate in
    // pixels.
    double converted = value;
    platform::core::resumeNext([&] {
        converted = vertical ? ScaleY(value, platform::forms::vbPixels, ContainerScaleMode_)
                             : ScaleX(value, platform::forms::vbPixels, ContainerScaleMode_);
    });
    return static_cast<float>(converted);
}

void cPicta::raiseMouse(int32_t dispid, int16_t Button, int16_t Shift, float X, float Y)
{
    std::vector<Variant> arguments { Variant(Button), Variant(Shift), Variant(toContainer(X, false)),
        Variant(toContainer(Y, true)) };
    raise(dispid, arguments, { true, true, true, true });
}

void cPicta::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    PressedButtons_ = static_cast<uint16_t>(PressedButtons_ | Button);
    raiseMouse(PictaIds::kMouseDown, Button, Shift, X, Y);
}

void cPicta::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    raiseMouse(PictaIds::kMouseMove, Button, Shift, X, Y);
}

void cPicta::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    // The low nibble is never cleared: a button once pressed over the
    // control counts as pressed from then on.
    const uint16_t low = PressedButtons_ & 0x0F;
    PressedButtons_ = low;
    // The high nibble holds the released button for the click events. Left down gives 1 and left
    // up gives 1 * 16 | 1 = 17, from which Click reports 17 / 16 = 1. A release with no press here
    // leaves it 0.
    if ((Button & low) == Button)
        PressedButtons_ = static_cast<uint16_t>(Button * 16 | low);
    raiseMouse(PictaIds::kMouseUp, Button, Shift, X, Y);
}

// Relies on the last UserControl_MouseUp for the button; a press alone doesn't change what is
// reported.
void cPicta::UserControl_Click()
{
    std::vector<Variant> arguments { Variant(static_cast<int16_t>(PressedButtons_ / 16)) };
    raise(PictaIds::kClick, arguments);
}

void cPicta::UserControl_DblClick()
{
    std::vector<Variant> arguments { Variant(static_cast<int16_t>(PressedButtons_ / 16)) };
    raise(PictaIds::kDblClick, arguments);
}

void cPicta::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    std::vector<Variant> arguments { Variant(KeyCode), Variant(Shift) };
    raise(PictaIds::kKeyDown, arguments, { true, true });
    // The handler's KeyCode goes back to the host, so a handler can replace the key. Shift is
    // passed by value, so a change to it is dropped.
    KeyCode = platform::core::CInt(arguments[0]);
}

void cPicta::UserControl_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    std::vector<Variant> arguments { Variant(KeyCode), Variant(Shift) };
    raise(PictaIds::kKeyUp, arguments, { true, true });
    KeyCode = platform::core::CInt(arguments[0]);
}

void cPicta::UserControl_KeyPress(int16_t& KeyAscii)
{
    std::vector<Variant> arguments { Variant(KeyAscii) };
    raise(PictaIds::kKeyPress, arguments, { true });
    KeyAscii = platform::core::CInt(arguments[0]);
}

namespace {

// The drag's arguments, by reference, and back.
struct DragArguments {
    // The order is that of the event's parameters, and back() reads by these positions; the data
    // object at 0 is not read back.
    std::vector<Variant> values;
    DragArguments(
        platform::core::Object& data, int32_t effect, int16_t button, int16_t shift, float x, float y)
        : values { Variant(data), Variant(effect), Variant(button), Variant(shift), Variant(x), Variant(y) }
    {
    }
    void back(int32_t& effect, int16_t& button, int16_t& shift, float& x, float& y) const
    {
        effect = platform::core::CLng(values[1]);
        button = platform::core::CInt(values[2]);
        shift = platform::core::CInt(values[3]);
        x = static_cast<float>(platform::core::CDbl(values[4]));
        y = static_cast<float>(platform::core::CDbl(values[5]));
    }
};

} // namespace

void cPicta::UserControl_OLEDragDrop(
    platform::core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    // The type name is checked first because the static_cast below checks nothing. The image gets
    // the data before the event is raised.
    if (Data.typeName == "DataObject")
        image_->GetDroppedFileNames(static_cast<ui::DataObject*>(Data.ptr.get()));
    DragArguments a(Data, Effect, Button, Shift, toContainer(X, false), toContainer(Y, true));
    raise(PictaIds::kOLEDragDrop, a.values, std::vector<bool>(6, true));
    a.back(Effect, Button, Shift, X, Y);
}

void cPicta::UserControl_OLEDragOver(platform::core::Object& Data, int32_t& Effect, int16_t& Button,
    int16_t& Shift, float& X, float& Y, int16_t& State)
{
    DragArguments a(Data, Effect, Button, Shift, toContainer(X, false), toContainer(Y, true));
    // State is the seventh argument, which back() doesn't know, so it is read separately from
    // index 6.
    a.values.push_back(Variant(State));
    raise(PictaIds::kOLEDragOver, a.values, std::vector<bool>(7, true));
    a.back(Effect, Button, Shift, X, Y);
    State = platform::core::CInt(a.values[6]);
}

} // namespace picta
