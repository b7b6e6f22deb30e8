// Import, layout and display of the picture.
#include "peekbox/Peekbox.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/VbError.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Regions.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ole/OleColor.h"

#include <algorithm>

using namespace platform;

namespace {

// The size-all shape goes to the control's own pointer and the hourglass to the screen's; the
// default value is used to reset either one.
constexpr int16_t kSizeAll = 15;
constexpr int16_t kHourglass = 11;
constexpr int16_t kDefaultPointer = 0;

// The screen's pointer is the hourglass while the picture is worked on; a
// failing step leaves it so, as the step's error goes to the caller.
void hourglass(bool on)
{
    forms::Screen().MousePointer(on ? kHourglass : kDefaultPointer);
}

} // namespace

// Gives the background as a plain RGB value for GDI. backColor_ keeps the colour as it was set, so
// a system colour is looked up anew at each drawing and follows a change of the system's scheme.
// The result stays black if the translation fails.
gdi::COLORREF Peekbox::backColorRef() const
{
    gdi::COLORREF colour = 0;
    ole::OleTranslateColor(backColor_, &colour);
    return colour;
}

// The earlier picture is dropped before the new file is tried, so a failed load leaves the control
// without a picture. The result tells whether the file was loaded, and says nothing about the
// buffer or the drawing that follow.
bool Peekbox::ImportImage(const std::string& Filename)
{
    if (!started())
        return false;
    DestroyImage();
    bool result = false;
    if (gdiplus::GdipLoadImageFromFile(Filename, &picture_) == gdiplus::Ok) {
        result = true;
        showLoaded();
    }
    SetScrollPointer();
    return result;
}

bool Peekbox::ImportImageStdPicture(const core::Variant& StdPic)
{
    if (!started())
        return false;
    DestroyImage();
    // Only a picture object is read as one.
    const auto* object = std::get_if<core::Object>(&StdPic.value());
    // An object of another class is refused by its type name before pictureOf sees it. By then the
    // earlier picture is already gone, so an error here leaves the control empty.
    if (object && object->ptr && object->typeName != "Picture")
        core::raise(core::vbErrTypeMismatch);
    const ole::Picture picture = ole::pictureOf(StdPic);
    if (!picture)
        core::raise(core::vbErrObjectNotSet);
    // An empty picture object has no bitmap to convert; that counts as a failed import and raises
    // no error.
    if (picture->Handle() == 0)
        return false;
    bool result = false;
    if (gdiplus::GdipCreateBitmapFromHBITMAP(picture->Handle(), 0, &picture_) == gdiplus::Ok) {
        result = true;
        showLoaded();
    }
    SetScrollPointer();
    return result;
}

// Takes a freshly loaded picture_ to the screen. The order matters: FitImage makes the buffer,
// LayoutScroll measures that buffer, and PaintBackground needs the display rectangle that
// LayoutScroll sets. With an animation running, drawing the first frame is left to the clock's
// first tick.
void Peekbox::showLoaded()
{
    if (!FitImage())
        return;
    LayoutScroll();
    PaintBackground();
    uint32_t frames = 0;
    gdiplus::GdipImageGetFrameCount(picture_, &gdiplus::FrameDimensionTime, &frames);
    // A still picture, or frames without delays to play them by: frame 0
    // is drawn now, once.
    if (!animation_.start(picture_, static_cast<int32_t>(frames))) {
        DrawFrame();
        PresentBuffer(false);
    }
    showDrawn();
}

// Makes the buffer in the picture's size, reduced in proportion when it exceeds the render
// maximum. A picture of 2000 x 1000 with a maximum of 1000 x 1000 gets a buffer of 1000 x 500.
// Zoom and scrolling then work on buffer pixels, so the maximum also limits the detail they can
// show. The centring offsets x and y are not used.
bool Peekbox::FitImage()
{
    uint32_t width = 0, height = 0;
    gdiplus::GdipGetImageWidth(picture_, &width);
    gdiplus::GdipGetImageHeight(picture_, &height);
    pictureWidth_ = static_cast<int32_t>(width);
    pictureHeight_ = static_cast<int32_t>(height);
    int32_t x = 0, y = 0, fitWidth = 0, fitHeight = 0;
    clsDIB::GetBestFitInfo(
        pictureWidth_, pictureHeight_, maxRenderWidth_, maxRenderHeight_, x, y, fitWidth, fitHeight, false);
    buffer_->Create(fitWidth, fitHeight, clsDIB::_32_bpp);
    return HasImage();
}

// Renders the current frame into the buffer; nothing reaches the screen before PresentBuffer. The
// buffer is cleared first, as transparent parts would otherwise still show the frame drawn before.
void Peekbox::DrawFrame()
{
    buffer_->Cls(backColorRef());
    if (animation_.frameCount() > 1)
        gdiplus::GdipImageSelectActiveFrame(
            picture_, &gdiplus::FrameDimensionTime, static_cast<uint32_t>(animation_.currentFrame()));
    gdiplus::GpGraphics* graphics = nullptr;
    if (gdiplus::GdipCreateFromHDC(buffer_->hDC(), &graphics) != gdiplus::Ok)
        return;
    gdiplus::GdipDrawImageRectI(graphics, picture_, 0, 0, buffer_->Width(), buffer_->Height());
    gdiplus::GdipDeleteGraphics(graphics);
}

// Fills the client area except for the picture's rectangle. Because the picture is cut out of the
// region, this can run after the picture was drawn without covering it. With a display size of
// zero nothing is cut out and the whole area is filled.
void Peekbox::PaintBackground()
{
    const gdi::UniqueGdiObject brush(gdi::CreateSolidBrush(backColorRef()));
    const gdi::UniqueGdiObject around(gdi::CreateRectRgn(0, 0, clientWidth(), clientHeight()));
    const gdi::UniqueGdiObject picture(gdi::CreateRectRgn(
        displayLeft_, displayTop_, displayLeft_ + displayWidth_, displayTop_ + displayHeight_));
    gdi::CombineRgn(around.get(), around.get(), picture.get(), gdi::RGN_DIFF);
    gdi::FillRgn(hDC(), around.get(), brush.get());
}

void Peekbox::PresentBuffer(bool withBackground)
{
    if (HasImage()) {
        const int32_t z = zoom_;
        struct Span {
            int32_t destination, destinationSize, source, sourceSize;
        };
        // One axis: a scrolled zoomed view repeats whole buffer pixels, the
        // partly shown one at the edge shifted by the remainder; two extra
        // source pixels cover the far edge.
        const auto span = [&](int32_t range, int32_t position, int32_t displayStart, int32_t displaySize,
                              int32_t bufferSize) {
            // With z = 3, position 7 and a display of 100, the source starts at buffer pixel 2 and
            // spans 35 pixels, and the destination starts at -1 and spans 105. Both spans keep the
            // exact factor 3, so pixels do not change width while scrolling.
            if (!bestFit_ && range != 0)
                return Span { -(position % z), z * (displaySize / z) + 2 * z, position / z,
                    displaySize / z + 2 };
            return Span { displayStart, displaySize, 0, bufferSize };
        };
        const Span h = span(hRange_, hPos_, displayLeft_, displayWidth_, buffer_->Width());
        const Span v = span(vRange_, vPos_, displayTop_, displayHeight_, buffer_->Height());
        buffer_->Stretch(hDC(), h.destination, v.destination, h.destinationSize, v.destinationSize, h.source,
            v.source, h.sourceSize, v.sourceSize, gdi::SRCCOPY,
            bestFit_ && nt_ ? clsDIB::sbmHalftone : clsDIB::sbmColorOnColor);
    }
    if (withBackground)
        PaintBackground();
}

// Works out where the picture appears and how far it can scroll, from the buffer, the client size,
// the zoom and the mode. It paints nothing. Without a buffer it returns early and keeps the
// previous ranges and positions, so the next picture opens at the same relative place.
void Peekbox::LayoutScroll()
{
    if (!HasImage()) {
        displayWidth_ = 0;
        displayHeight_ = 0;
        return;
    }
    const int32_t bufferWidth = buffer_->Width(), bufferHeight = buffer_->Height();
    if (bestFit_) {
        clsDIB::GetBestFitInfo(bufferWidth, bufferHeight, clientWidth(), clientHeight(), displayLeft_,
            displayTop_, displayWidth_, displayHeight_, false);
    } else {
        // One axis: the zoomed picture fits, or the view scrolls over it.
        const auto axis = [&](int32_t client, int32_t bufferSize, int32_t& range, int32_t& display) {
            // With zoom 2, a buffer of 200 and a client of 300, the zoomed size is 400, so the
            // range is 100 and the display fills the 300. With zoom 1 the range is 0, the display
            // is 200 and it starts at 50. A zoomed size beyond 32 bits raises an overflow error.
            const int32_t zoomed = core::checkedLong(int64_t(zoom_) * bufferSize);
            range = client >= zoomed ? 0 : zoomed - client;
            display = client >= zoomed ? zoomed : client;
        };
        axis(clientWidth(), bufferWidth, hRange_, displayWidth_);
        axis(clientHeight(), bufferHeight, vRange_, displayHeight_);
        displayLeft_ = (clientWidth() - displayWidth_) / 2;
        displayTop_ = (clientHeight() - displayHeight_) / 2;
    }
    // The view keeps its relative place; the product is taken in 64 bits,
    // as a large zoomed buffer viewed in its middle leaves 32 bits.
    const auto keepPlace = [](int32_t range, int32_t previousPosition, int32_t previousRange) {
        return previousRange != 0 ? core::checkedLong(int64_t(range) * previousPosition / previousRange)
                                  : range / 2;
    };
    // A position of 50 in a range of 100 becomes 200 when the range grows to 400. Where there was
    // no range before, the view starts in the middle.
    hPos_ = keepPlace(hRange_, previousHPos_, previousHRange_);
    vPos_ = keepPlace(vRange_, previousVPos_, previousVRange_);
    previousHRange_ = hRange_;
    previousVRange_ = vRange_;
    previousHPos_ = hPos_;
    previousVPos_ = vPos_;
}

void Peekbox::SetScrollPointer()
{
    MousePointer(!bestFit_ && (hRange_ != 0 || vRange_ != 0) ? kSizeAll : kDefaultPointer);
}

// Moves the picture by (x, y), so the view's position goes the opposite way: from 40, an x of 15
// leads to 25. Positions are held between 0 and the range; a call that changes neither one paints
// nothing, raises no event and returns false.
bool Peekbox::Scroll(int32_t x, int32_t y)
{
    if (!started())
        return false;
    hPos_ = std::clamp(core::checkedLong(int64_t(hPos_) - x), 0, std::max(hRange_, 0));
    vPos_ = std::clamp(core::checkedLong(int64_t(vPos_) - y), 0, std::max(vRange_, 0));
    bool moved = false;
    if (hPos_ != previousHPos_ || vPos_ != previousVPos_) {
        PresentBuffer(true);
        showDrawn();
        raiseEvent(PeekboxIds::kScrollEvent);
        moved = true;
    }
    previousHPos_ = hPos_;
    previousVPos_ = vPos_;
    return moved;
}

// Turns the loaded picture itself, then rebuilds all that depends on its size. A quarter turn
// swaps width and height, so the buffer is made anew and drawn before the layout is measured from
// it and the result presented.
void Peekbox::rotate(gdiplus::RotateFlipType turn)
{
    if (!started() || !pictureLoaded())
        return;
    hourglass(true);
    gdiplus::GdipImageRotateFlip(picture_, turn);
    FitImage();
    DrawFrame();
    LayoutScroll();
    SetScrollPointer();
    PresentBuffer(true);
    showDrawn();
    hourglass(false);
}

// Copies the buffer as it was last drawn, at its own size and without zoom or scroll. It goes
// through a temporary 24-bit section, which leaves the 32-bit buffer untouched.
void Peekbox::CopyImage()
{
    if (!started() || !pictureLoaded())
        return;
    hourglass(true);
    clsDIB copy;
    copy.Create(buffer_->Width(), buffer_->Height(), clsDIB::_24_bpp);
    buffer_->Paint(copy.hDC(), 0, 0, gdi::SRCCOPY, clsDIB::sbmColorOnColor);
    copy.CopyToClipboard();
    copy.Destroy();
    hourglass(false);
}

void Peekbox::DestroyImage()
{
    if (!started())
        return;
    // The clock is stopped before the picture is disposed of, so that no tick draws from a picture
    // that is gone.
    animation_.stop();
    if (pictureLoaded()) {
        gdiplus::GdipDisposeImage(picture_);
        picture_ = nullptr;
    }
    if (HasImage())
        buffer_->Destroy();
    pictureWidth_ = 0;
    pictureHeight_ = 0;
    displayWidth_ = 0;
    displayHeight_ = 0;
}

// DestroyImage leaves the screen as it is. This adds the repaint: with the display size at zero,
// the whole client area takes the background colour.
void Peekbox::Clear()
{
    if (!started())
        return;
    DestroyImage();
    LayoutScroll();
    PresentBuffer(true);
    showDrawn();
}

// Shows the buffer again without rendering the picture anew.
void Peekbox::Refresh()
{
    if (!started())
        return;
    PresentBuffer(true);
    showDrawn();
}

void Peekbox::BackColor(uint32_t color)
{
    if (!started())
        return;
    backColor_ = color;
    // The old colour is baked into the buffer behind transparent parts of the picture, so the
    // frame is rendered again before it is presented.
    if (pictureLoaded())
        DrawFrame();
    PresentBuffer(true);
    showDrawn();
}

// Recomputes layout and pointer without painting; the new mode shows at the next repaint, for
// example through Refresh. Zoom behaves the same way.
void Peekbox::BestFitMode(bool value)
{
    if (!started())
        return;
    bestFit_ = value;
    LayoutScroll();
    SetScrollPointer();
}

void Peekbox::Zoom(int32_t value)
{
    if (!started())
        return;
    // Zoom is a whole factor of at least 1, since PresentBuffer divides by it.
    zoom_ = std::max(value, 1);
    LayoutScroll();
    SetScrollPointer();
}
