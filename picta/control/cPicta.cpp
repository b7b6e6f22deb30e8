/*
 * Implements the display control's lifetime, its property setters and its image commands around
 * one c32bppDIB. The constructor enlists an identity, JoinCoordinator finds or creates the
 * cCrossComm shared within the container and hands its GDI+ token to the images, and
 * UserControl_Terminate undoes this. Most setters return early when nothing changes; otherwise
 * they store the value, do whatever layout, rebuild or repaint it needs, and notify. The
 * coordinator and the timers know an instance only by its identity, so the timers must be stopped
 * and the identity removed when it ends.
 */
#include "picta/control/cPicta.h"

#include "picta/control/PictaIds.h"
#include "picta/control/PictaInstances.h"
#include "picta/control/PixelRounding.h"
#include "picta/control/cPictaProperties.h"
#include "platform/core/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Regions.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ole/OleColor.h"
#include "platform/ole/server/InprocServer.h"
#include "platform/ui/Messages.h"

#include <cmath>
#include <cstdlib>

namespace picta {

namespace ole = platform::ole;
namespace ui = platform::ui;
using platform::core::Variant;

uint32_t ResolveColor(uint32_t oleColor)
{
    // A set high bit marks a system colour whose index is in the low byte: 0x8000000F asks for
    // index 15, while 0x404040 is returned as it is.
    if (oleColor & 0x80000000u)
        return ole::GetSysColor(oleColor & 0xFF);
    return oleColor;
}

namespace {

// The coordinator an instance of the same container has, through its
// _ICrossComm; none when it has not joined yet.
std::shared_ptr<cCrossComm> coordinatorOf(platform::forms::UserControl& control)
{
    ole::IUnknown* object = control.object();
    if (!object)
        return nullptr;
    auto cross = ole::ComPtr<ole::IUnknown>::share(object).as<ole::IDispatch>(PictaIds::kCrossCommInterface);
    if (!cross)
        return nullptr;
    Variant talk;
    platform::core::resumeNext(
        [&] { talk = ole::Dispatch(std::move(cross)).Get(PictaIds::kCrossTalkClass); });
    // The static cast below checks nothing, so the type name is tested first. An error in the Get
    // is swallowed and leaves talk without an object, which also ends here.
    if (!talk.isObject() || talk.get<platform::core::Object>().typeName != "cCrossComm")
        return nullptr;
    return std::static_pointer_cast<cCrossComm>(talk.get<platform::core::Object>().ptr);
}

// The holder's ReleaseMouseCapture, through its _ICrossComm as a borrowed
// reference; errors of its handlers are resumed.
void releaseMouseCaptureOf(int32_t identity)
{
    cPicta* holder = PictaInstances::find(identity);
    // An identity can outlive its control, so a failed lookup is a normal case and nothing is
    // called.
    if (!holder || !holder->object())
        return;
    auto cross = ole::ComPtr<ole::IUnknown>::share(holder->object())
                     .as<ole::IDispatch>(PictaIds::kCrossCommInterface);
    if (cross)
        platform::core::resumeNext(
            [&] { ole::Dispatch(std::move(cross)).Call(PictaIds::kReleaseMouseCapture); });
}

} // namespace

cPicta::cPicta(const platform::forms::ControlPlace& place)
    : UserControl(place, true)
    , image_(std::make_unique<c32bppDIB>())
{
    ScaleMode(platform::forms::vbPixels);
    // The host clicks the control with any button.
    setClicksWithAnyButton(true);
    identity_ = PictaInstances::enlist(*this);
}

cPicta::~cPicta()
{
    // Both steps may already have been done by UserControl_Terminate; a zero region and an erased
    // identity make the repeat harmless.
    deleteHitRegion();
    PictaInstances::remove(identity_);
}

int32_t cPicta::roundedScaleWidth() const
{
    return roundPixels(ScaleWidth());
}

int32_t cPicta::roundedScaleHeight() const
{
    return roundPixels(ScaleHeight());
}

void cPicta::repaint()
{
    Refresh();
}

void cPicta::raise(int32_t dispid, std::vector<Variant>& arguments, const std::vector<bool>& byRef)
{
    ole::RaiseEvent(*this, dispid, arguments, byRef);
}

void cPicta::raise(int32_t dispid)
{
    std::vector<Variant> none;
    raise(dispid, none);
}

Variant cPicta::getProperty(const char* name) const
{
    const PictaProperty* row = cPictaProperties::byName(name);
    // 438 is the Visual Basic error for an unsupported property or method.
    if (!row)
        platform::core::raise(438, "cPicta");
    return row->get(*this);
}

void cPicta::letProperty(const char* name, const Variant& value)
{
    const PictaProperty* row = cPictaProperties::byName(name);
    // A row without a let is a read-only property and raises the same error as an unknown name.
    if (!row || !row->let)
        platform::core::raise(438, "cPicta");
    // A value that the row does not accept is dropped without an error, and the property keeps its
    // old value.
    if (cPictaProperties::accepts(*row, value))
        row->let(*this, value);
}

void cPicta::UserControl_Initialize()
{
    mHWND_ = static_cast<int32_t>(hWnd());
}

void cPicta::UserControl_InitProperties()
{
    // Sets the starting values directly, without the setters, so nothing is notified or repainted
    // here.
    JoinCoordinator();
    Opacity_ = 100;
    GrayScale_ = -1;
    ScaleMethod_ = 0;
    MaskColor_ = 0x8000000F;
    // Replaces the whole flag word, so every other flag starts off. The HighQualityInterpolation
    // call below keeps the image in step with kStretchQuality.
    Props_ = kStretchQuality | kAutoSize;
    ShadowColor_ = 0x404040;
    ShadowDepth_ = 2;
    ShadowOffsetX_ = 2;
    ShadowOffsetY_ = 2;
    ShadowOpacity_ = 50;
    image_->HighQualityInterpolation(true);
    ContainerScaleMode_ = ContainerScaleMode();
}

void cPicta::JoinCoordinator()
{
    // Looks for a control of the same type in the same container, compared by address. The search
    // ends at the first match, whether or not that one yields a coordinator.
    for (platform::forms::Control& other : Parent().Controls()) {
        if (&other.Container() != &Container() || other.TypeName() != TypeName())
            continue;
        if (auto* control = dynamic_cast<platform::forms::UserControl*>(&other))
            coordinator_ = coordinatorOf(*control);
        break;
    }
    // Only the control that creates the coordinator may start GDI+ through it; those that join
    // later take over the token it already has.
    if (!coordinator_) {
        coordinator_ = std::make_shared<cCrossComm>(&releaseMouseCaptureOf);
        if (image_->isGDIplusEnabled())
            coordinator_->ManageGDIToken(ContainerHwnd());
    }
    const auto token = static_cast<uint32_t>(coordinator_->gdiToken());
    image_->gdiToken(token);
    // The cache and shadow images exist only at times, but those that do must get the same token
    // as the main image.
    if (CacheImage_)
        CacheImage_->gdiToken(token);
    if (ShadowImage_)
        ShadowImage_->gdiToken(token);
    coordinator_->AddRef(identity_);
    // A timer's callback finds the instance by its identity (PictaInstances),
    // so binding it cannot fail.
    if (userMode())
        ContainerWindow_ = ContainerHwnd();
}

void cPicta::UserControl_Show()
{
    // After UserControl_Hide this registers the control again. AddRef ignores an identity it
    // already has, so a first show after joining adds no duplicate.
    if (Enabled() && coordinator_)
        coordinator_->AddRef(identity_);
    // A zero width is taken to mean that no layout has been made yet.
    if (RenderWidth_ == 0)
        Relayout();
}

void cPicta::UserControl_Hide()
{
    stopFade();
    stopTracking();
    if (Enabled() && coordinator_)
        coordinator_->RemoveRef(identity_);
}

void cPicta::UserControl_Terminate()
{
    stopFade();
    stopTracking();
    CacheImage_.reset();
    ShadowImage_.reset();
    deleteHitRegion();
    if (coordinator_) {
        // Must come before the reset, while the coordinator can still be reached. It also clears
        // the capture if this control held it, without raising MouseExit.
        coordinator_->RemoveRef(identity_);
        coordinator_.reset();
    }
    // The timer callbacks find no instance from now on.
    PictaInstances::remove(identity_);
}

void cPicta::stopTracking()
{
    if (!TrackingActive_)
        return;
    // The timer is known by window and id together, so ContainerWindow_ must still be the window
    // it was set on.
    ui::KillTimer(ContainerWindow_, pollTimerId());
    TrackingActive_ = false;
}

void cPicta::stopFade()
{
    // A step of 0 means no fade is running, so repeated calls do nothing.
    if (FadeStep_ == 0)
        return;
    ui::KillTimer(ContainerWindow_, fadeTimerId());
    FadeStep_ = 0;
}

uintptr_t cPicta::pollTimerId() const
{
    // Identities are positive, so the poll timer uses the number itself and the fade timer its
    // negative. Identity 5 gives 5 and -5, and the two never clash on the shared container window.
    return static_cast<uintptr_t>(static_cast<intptr_t>(identity_));
}

uintptr_t cPicta::fadeTimerId() const
{
    return static_cast<uintptr_t>(-static_cast<intptr_t>(identity_));
}

void cPicta::deleteHitRegion()
{
    if (HitRegion_) {
        platform::gdi::DeleteObject(HitRegion_);
        HitRegion_ = 0;
    }
}

// Properties.

void cPicta::letAutoRedraw(bool value)
{
    if (((Props_ & kAutoRedraw) != 0) == value)
        return;
    Props_ ^= kAutoRedraw;
    if (userMode()) {
        // Flipped, not set, so kCacheActive follows kAutoRedraw only if the two agreed before. In
        // design mode it is left alone.
        Props_ ^= kCacheActive;
        if (!value)
            CacheImage_.reset();
    }
    notify("AutoRedraw");
}

void cPicta::letAutoSize(bool value)
{
    if (((Props_ & kAutoSize) != 0) == value)
        return;
    Props_ ^= kAutoSize;
    Relayout();
    notify("AutoSize");
}

void cPicta::letEnabled(bool value)
{
    if (Enabled() == value)
        return;
    Enabled(value);
    if (userMode() && coordinator_) {
        if (value)
            coordinator_->AddRef(identity_);
        else {
            // The poll timer goes before the identity leaves the registry. RemoveRef also drops a
            // held capture, again without a MouseExit event.
            stopTracking();
            coordinator_->RemoveRef(identity_);
        }
    }
    RebuildHitArea();
    notify("Enabled");
}

void cPicta::letHitTest(int32_t value)
{
    if (value == HitTest_)
        return;
    HitTest_ = value;
    RebuildHitArea();
    notify("HitTest");
}

void cPicta::letIntensityOffset(float value)
{
    if (value == IntensityOffset_)
        return;
    IntensityOffset_ = value;
    notify("Intensity");
    repaint();
}

void cPicta::letMousePointer(int16_t value)
{
    // A refused value raises no error to the caller, and the notification is sent either way.
    platform::core::resumeNext([&] { MousePointer(value); });
    notify("MousePointer");
}

void cPicta::letMouseIcon(const Variant& value)
{
    platform::core::resumeNext([&] { MouseIcon(ole::pictureOf(value)); });
    notify("MouseIcon");
}

void cPicta::letOLEDropMode(int16_t value)
{
    platform::core::resumeNext([&] { OLEDropMode(value); });
    notify("OLEDropMode");
}

void cPicta::letOpacity(int32_t value)
{
    // Brings any non-zero value into 1 to 100 by sign and remainder: -30 becomes 30, 150 becomes
    // 50, and 200 leaves 0, which is turned into 100. Only a real 0 stays 0.
    if (value != 0) {
        value = std::abs(value) % 100;
        if (value == 0)
            value = 100;
    }
    Opacity_ = value;
    notify("Opacity");
    repaint();
}

void cPicta::letOriginalFormat(bool value)
{
    if (((Props_ & kOriginalFormat) != 0) == value)
        return;
    Props_ ^= kOriginalFormat;
    notify("OriginalFormat");
}

void cPicta::letScaleMethod(int32_t value)
{
    if (value == ScaleMethod_)
        return;
    ScaleMethod_ = value;
    Relayout();
    // The change is announced as "Stretch", not under the setter's name.
    notify("Stretch");
}

void cPicta::letShadowColor(uint32_t value)
{
    if (value == ShadowColor_)
        return;
    ShadowColor_ = value;
    // Colour, depth and the enabled flag go into RebuildShadow, so it must run before the repaint.
    // The offset and opacity setters only repaint.
    RebuildShadow();
    notify("ShadowColor");
    repaint();
}

void cPicta::letShadowDepth(int32_t value)
{
    if (value == ShadowDepth_)
        return;
    ShadowDepth_ = value;
    RebuildShadow();
    notify("ShadowDepth");
    repaint();
}

void cPicta::letShadowEnabled(bool value)
{
    if (((Props_ & kShadowEnabled) != 0) == value)
        return;
    Props_ ^= kShadowEnabled;
    RebuildShadow();
    notify("ShadowEnabled");
    repaint();
}

namespace {

// A shadow setting's store, repaint while the shadow shows, and notify.
template <class T> bool changed(T& field, T value)
{
    // Only compares and stores. False tells the setter to stop; repainting and notifying are left
    // to it.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void cPicta::letShadowOffsetX(int32_t value)
{
    if (!changed(ShadowOffsetX_, value))
        return;
    if (Props_ & kShadowEnabled)
        repaint();
    notify("ShadowOffsetX");
}

void cPicta::letShadowOffsetY(int32_t value)
{
    if (!changed(ShadowOffsetY_, value))
        return;
    if (Props_ & kShadowEnabled)
        repaint();
    notify("ShadowOffsetY");
}

void cPicta::letShadowOpacity(int32_t value)
{
    if (!changed(ShadowOpacity_, value))
        return;
    if (Props_ & kShadowEnabled)
        repaint();
    notify("ShadowOpacity");
}

void cPicta::letStretchQuality(bool value)
{
    if (((Props_ & kStretchQuality) != 0) == value)
        return;
    Props_ ^= kStretchQuality;
    image_->HighQualityInterpolation(value);
    repaint();
    notify("StretchQuality");
}

// Read-only members and methods.

int32_t cPicta::ImageType() const
{
    const int32_t kind = image_->ImageType();
    // The design-time checkerboard and a failed load both count as no image.
    if (kind == img_None || kind == img_Error || kind == img_CheckerBoard)
        return img_None;
    if (Props_ & kOriginalFormat)
        return kind;
    // Without kOriginalFormat the answer depends on what is available: PNG with GDI+ or zlib,
    // otherwise a bitmap type chosen by whether the image has alpha.
    if (image_->isGDIplusEnabled() || image_->isZlibEnabled())
        return img_PNG;
    return image_->Alpha() ? img_BmpPARGB : img_Bitmap;
}

bool cPicta::isMouseOver() const
{
    return Enabled() && coordinator_ && coordinator_->CapturedControl() == identity_;
}

void cPicta::ClearImage()
{
    if (Props_ & kCacheActive)
        CacheImage_.reset();
    image_->DestroyDIB();
    ShadowImage_.reset();
    // At run time the control is left empty. In design mode a checkerboard of the last render size
    // takes the image's place, and the DIB must be initialised before it can be drawn on.
    if (userMode()) {
        repaint();
        return;
    }
    image_->InitializeDIB(RenderWidth_, RenderHeight_);
    image_->CreateCheckerBoard(12, 0xFFFFFF, 0xC0C0C0);
    Relayout();
}

void cPicta::RefreshControl()
{
    ContainerScaleMode_ = ContainerScaleMode();
    repaint();
}

bool cPicta::LoadImage_FromFile(std::string& FileName, int32_t& desiredIconWidth, int32_t& desiredIconHeight,
    int32_t& desiredIconBitDepth)
{
    // The icon arguments are references, so the caller sees the defaults filled in here, even when
    // the load fails. Sizes of zero or less become the control's own size in whole pixels, with
    // halves going to even: 32.5 gives 32.
    if (desiredIconHeight <= 0)
        desiredIconHeight = roundedScaleHeight();
    if (desiredIconWidth <= 0)
        desiredIconWidth = roundedScaleWidth();
    if (desiredIconBitDepth <= 0)
        desiredIconBitDepth = 32;
    if (!image_->LoadPicture_File(FileName, desiredIconWidth, desiredIconHeight,
            (Props_ & kOriginalFormat) != 0, desiredIconBitDepth))
        return false;
    PrepareLoadedImage();
    return true;
}

void cPicta::OffsetShadow(int32_t x, int32_t y)
{
    // Stores zeros too, unlike OffsetImage, and sends no notification.
    ShadowOffsetX_ = x;
    ShadowOffsetY_ = y;
    if (Props_ & kShadowEnabled)
        repaint();
}

void cPicta::OffsetImage(bool SetOffsets, int32_t& x, int32_t& y, int32_t& ShadowX, int32_t& ShadowY)
{
    // With SetOffsets false the arguments are outputs and nothing changes.
    if (!SetOffsets) {
        x = ImageOffsetX_;
        y = ImageOffsetY_;
        ShadowX = ShadowOffsetX_;
        ShadowY = ShadowOffsetY_;
        return;
    }
    ImageOffsetX_ = x;
    ImageOffsetY_ = y;
    // A shadow offset of 0 means keep the current one, so this call cannot set it to 0;
    // OffsetShadow can.
    if (ShadowX != 0)
        ShadowOffsetX_ = ShadowX;
    if (ShadowY != 0)
        ShadowOffsetY_ = ShadowY;
    if (HitRegion_) {
        platform::gdi::RECT box {};
        platform::gdi::GetRgnBox(HitRegion_, &box);
        // Moves by the difference, so the box's top left corner lands on x, y: a box at left 10
        // with x 25 shifts by 15. Repeating the call with the same values moves nothing.
        platform::gdi::OffsetRgn(HitRegion_, x - box.left, y - box.top);
    } else {
        const int32_t dx = x - HitRect_.left, dy = y - HitRect_.top;
        HitRect_ = { HitRect_.left + dx, HitRect_.top + dy, HitRect_.right + dx, HitRect_.bottom + dy };
    }
    repaint();
}

void cPicta::ReleaseMouseCapture()
{
    // Polling stops before the event, so the timer is already gone when the handler runs. The
    // coordinator's record of the holder is not changed here.
    stopTracking();
    raise(PictaIds::kMouseExit);
}

} // namespace picta
