/*
 * Handles the control's lifetime, saved colour, mouse and timer. Initialization starts GDI+ and
 * creates the back buffer, whose presence tells the other handlers that they may draw. Dragging
 * and timer ticks draw outside a paint and then set a flag, so that the paint which shows the
 * result does not draw again. Termination releases the picture and the buffer before it shuts GDI+
 * down.
 */
#include "peekbox/Peekbox.h"

#include "peekbox/PeekboxIds.h"
#include "platform/core/Convert.h"
#include "platform/core/OsVersion.h"
#include "platform/forms/PropertyTable.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ole/server/InprocServer.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

constexpr uint32_t kApplicationWorkspace = 0x8000000C;
constexpr const char* kBackColorKey = "BackColor";
constexpr const char* kDefaultTypes = "|BMP|DIB|RLE|GIF|JPG|JPEG|JPE|JFIF|PNG|TIF|TIFF|EMF|WMF|";
constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;

// A Single as a Long: the nearest whole number, halves to even.
int32_t wholePixels(double value)
{
    return core::CLng(core::Variant(value));
}

} // namespace

Peekbox::Peekbox(const forms::ControlPlace& place)
    : UserControl(place)
    , tmrGif_(constituent<forms::Timer>("tmrGif"))
    , animation_(clock_)
{
    // The clock forwards to this timer through a plain pointer, so it must be set before the
    // animation makes its first call.
    clock_.timer = &tmrGif_;
    ScaleMode(forms::vbPixels);
    Size(4800, 3600);
    tmrGif_.TimerEvent = [this] { tmrGif_Timer(); };
}

Peekbox::~Peekbox() = default;

const forms::PropertyTable& Peekbox::properties() const
{
    using P = forms::PropertyRows<Peekbox>;
    static const forms::PropertyTable table(UserControl::properties(),
        {
            P::value("BackColor", &Peekbox::BackColor, &Peekbox::BackColor),
        });
    return table;
}

void Peekbox::UserControl_Initialize()
{
    gdiplus::GdiplusStartupInput input;
    input.GdiplusVersion = 1;
    // On failure the buffer stays null, so started() is false and the handlers skip their drawing.
    // Zoom and the render limits then keep their 0.
    if (gdiplus::GdiplusStartup(&token_, &input) != gdiplus::Ok) {
        ui::MsgBox("Error GDI+ Loading!", ui::vbCritical);
        return;
    }
    forms::ScreenObject& screen = forms::Screen();
    // Twips over twips per pixel, in whole numbers: 28800 / 15 gives 1920 pixels.
    maxRenderWidth_ = wholePixels(screen.Width()) / wholePixels(screen.TwipsPerPixelX());
    maxRenderHeight_ = maxRenderWidth_;
    zoom_ = 1;
    buffer_ = std::make_unique<clsDIB>();
    core::OSVERSIONINFOA version;
    version.dwOSVersionInfoSize = sizeof version;
    nt_ = core::GetVersionExA(&version) && version.dwPlatformId == core::VER_PLATFORM_WIN32_NT;
    InitializeTypes(kDefaultTypes);
}

void Peekbox::UserControl_Terminate()
{
    if (!started())
        return;
    // GDI+ objects must be gone before GdiplusShutdown, so the token is given up last.
    DestroyImage();
    buffer_.reset();
    gdiplus::GdiplusShutdown(token_);
    token_ = 0;
}

void Peekbox::UserControl_InitProperties()
{
    backColor_ = kApplicationWorkspace;
}

void Peekbox::UserControl_ReadProperties(const forms::PropertyBag& PropBag)
{
    // The default has its top bit set and is held as a signed Long: 0x8000000C is stored as
    // -2147483636. The cast back to unsigned restores the same bits.
    backColor_ = static_cast<uint32_t>(
        core::CLng(PropBag.ReadProperty(kBackColorKey, core::Variant(int32_t(kApplicationWorkspace)))));
}

void Peekbox::UserControl_WriteProperties(forms::PropertyBag& PropBag)
{
    // This default must equal the one used when reading, or a colour left out as the default would
    // come back as another one.
    PropBag.WriteProperty(kBackColorKey, core::Variant(static_cast<int32_t>(backColor_)),
        core::Variant(int32_t(kApplicationWorkspace)));
}

void Peekbox::UserControl_Resize()
{
    if (started()) {
        // The scroll layout follows the new client size, so it is settled before the buffer is
        // presented.
        LayoutScroll();
        PresentBuffer(true);
        showDrawn();
    }
    raiseEvent(PeekboxIds::kResizeEvent);
}

void Peekbox::UserControl_Paint()
{
    // The flag excuses a single paint; the next one, such as after the window was covered, draws
    // again.
    if (drawnAhead_) {
        drawnAhead_ = false;
        return;
    }
    if (started())
        PresentBuffer(true);
}

void Peekbox::Border(bool value)
{
    // The client area changes: the paint that follows draws it anew.
    drawnAhead_ = false;
    BorderStyle(value ? 1 : 0);
}

void Peekbox::showDrawn()
{
    // Set before the refresh, which may paint at once. The qualified call reaches the base class
    // rather than Peekbox's own Refresh.
    drawnAhead_ = true;
    SurfaceControl::Refresh();
}

void Peekbox::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    dragging_ = Button == kLeftButton;
    lastX_ = wholePixels(X);
    lastY_ = wholePixels(Y);
    std::vector<core::Variant> arguments { core::Variant(Button), core::Variant(Shift), core::Variant(X),
        core::Variant(Y) };
    ole::RaiseEvent(*this, PeekboxIds::kMouseDownEvent, arguments, { true, true, true, true });
}

void Peekbox::UserControl_MouseMove(int16_t, int16_t, float X, float Y)
{
    if (!dragging_ || bestFit_ || !started())
        return;
    // The picture follows the pointer: from X 100 to 90 at position 20 the position becomes 30.
    // The inner max keeps the upper bound at 0 or more, since std::clamp needs ordered bounds.
    hPos_ = std::clamp(wholePixels(double(lastX_) - X + hPos_), 0, std::max(hRange_, 0));
    vPos_ = std::clamp(wholePixels(double(lastY_) - Y + vPos_), 0, std::max(vRange_, 0));
    // Moved on even when the position was clamped, so a drag that ran past the edge responds as
    // soon as it turns back.
    lastX_ = wholePixels(X);
    lastY_ = wholePixels(Y);
    // At the edge of the range the position stays the same, and neither a redraw nor a Scroll
    // event follows.
    if (hPos_ != previousHPos_ || vPos_ != previousVPos_) {
        PresentBuffer(true);
        showDrawn();
        raiseEvent(PeekboxIds::kScrollEvent);
    }
    previousHPos_ = hPos_;
    previousVPos_ = vPos_;
}

void Peekbox::UserControl_MouseUp(int16_t Button, int16_t, float, float)
{
    // Releasing any button ends the drag, not only the left one.
    dragging_ = false;
    if (Button == kRightButton)
        raiseEvent(PeekboxIds::kRightClickEvent);
}

void Peekbox::UserControl_Click()
{
    raiseEvent(PeekboxIds::kClickEvent);
}

void Peekbox::UserControl_DblClick()
{
    raiseEvent(PeekboxIds::kDblClickEvent);
}

void Peekbox::raiseEvent(int32_t dispid)
{
    std::vector<core::Variant> none;
    ole::RaiseEvent(*this, dispid, none);
}

void Peekbox::tmrGif_Timer()
{
    // The frame is shown before advance() runs, because advance() sets the wait for the frame just
    // shown and then moves to the next.
    DrawFrame();
    PresentBuffer(false);
    showDrawn();
    animation_.advance();
}

int32_t Peekbox::ColorARGB(int32_t Color, uint8_t Alpha)
{
    // An OLE colour has red in its lowest byte, ARGB has blue there: 0x00332211 with alpha 255
    // becomes 0xFF112233.
    const auto c = static_cast<uint32_t>(Color);
    const uint32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    return static_cast<int32_t>(uint32_t(Alpha) << 24 | red << 16 | green << 8 | blue);
}
