#pragma once

#include "picta/control/cCrossComm.h"
#include "picta/image/c32bppDIB.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/MemberTable.h"

#include <cstdint>
#include <memory>

namespace picta {

// The display control: one picture with full alpha, laid out in the
// control, blended over what its container draws beneath it, with an
// optional drop shadow, colour mask and fading opacity, hit where the
// picture is. It has no window and learns of the pointer by hit tests and
// a poll.
class cPicta : public platform::forms::UserControl {
public:
    using Variant = platform::core::Variant;
    using Hwnd = platform::ui::Hwnd;

    explicit cPicta(const platform::forms::ControlPlace& place);
    ~cPicta() override;
    std::string TypeName() const override { return "cPicta"; }

    static const platform::ole::MemberTable& members();
    static const platform::ole::MemberTable& crossCommMembers();

    // Bits of Props.
    enum PropsBit : int32_t {
        kStretchQuality = 1,
        kAutoSize = 4,
        kAutoRedraw = 8,
        kOriginalFormat = 16,
        kCacheActive = 32,
        kInverted = 64,
        kShadowEnabled = 128,
        kRotated = 256,
    };

    // The by-name properties; each let checks the range of its row.
    Variant getProperty(const char* name) const;
    void letProperty(const char* name, const Variant& value);

    void ClearImage();
    void RefreshControl();
    bool LoadImage_FromFile(std::string& FileName, int32_t& desiredIconWidth, int32_t& desiredIconHeight,
        int32_t& desiredIconBitDepth);
    void GetImageScales(int32_t& Width, int32_t& Height, int32_t ScaleMethod = -1, int32_t desiredWidth = 0,
        int32_t desiredHeight = 0, bool asRotatedImage = false) const;
    int32_t ImageType() const;
    void Fade(int32_t FinalOpacity, int32_t FadeStepPercent = 10, int32_t FadeDelayInterval = 30);
    void OffsetShadow(int32_t x, int32_t y);
    void OffsetImage(bool SetOffsets, int32_t& x, int32_t& y, int32_t& ShadowX, int32_t& ShadowY);
    bool isMouseOver() const;
    bool GDIplusInitialized() const { return coordinator_ && coordinator_->gdiToken() != 0; }
    bool GDIplusEnabled() const { return image_->isGDIplusEnabled(); }
    int32_t mHWND() const { return mHWND_; }

    // _ICrossComm.
    const std::shared_ptr<cCrossComm>& Coordinator() const { return coordinator_; }
    void ReleaseMouseCapture();

    int32_t identity() const { return identity_; }
    // The pre-rendered shadow the paint draws; none while the shadow is
    // drawn afresh at each paint (or is off).
    const c32bppDIB* ShadowImage() const { return ShadowImage_.get(); }

    // The property setters, by the table's rows.
    void letAutoRedraw(bool value);
    void letAutoSize(bool value);
    void letEnabled(bool value);
    void letHitTest(int32_t value);
    void letIntensityOffset(float value);
    void letMaskColor(uint32_t value);
    void letMaskUsed(int32_t value);
    void letMouseIcon(const Variant& value);
    void letMousePointer(int16_t value);
    void letOLEDropMode(int16_t value);
    void letOpacity(int32_t value);
    void letOriginalFormat(bool value);
    void letScaleMethod(int32_t value);
    void letShadowColor(uint32_t value);
    void letShadowDepth(int32_t value);
    void letShadowEnabled(bool value);
    void letShadowOffsetX(int32_t value);
    void letShadowOffsetY(int32_t value);
    void letShadowOpacity(int32_t value);
    void letStretchQuality(bool value);

protected:
    platform::forms::AccessibleRole ownAccessibleRole() const override
    {
        return platform::forms::AccessibleRole::Graphic;
    }
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override { LayoutImage(); }
    void UserControl_Show() override;
    void UserControl_Hide() override;
    void UserControl_Terminate() override;
    void UserControl_HitTest(float X, float Y, int16_t& HitResult) override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_OLEDragDrop(platform::core::Object& Data, int32_t& Effect, int16_t& Button,
        int16_t& Shift, float& X, float& Y) override;
    void UserControl_OLEDragOver(platform::core::Object& Data, int32_t& Effect, int16_t& Button,
        int16_t& Shift, float& X, float& Y, int16_t& State) override;

private:
    friend struct PictaBag;
    friend struct PictaPropertyAccess;

    bool userMode() const { return Ambient().UserMode; }
    int32_t roundedScaleWidth() const;
    int32_t roundedScaleHeight() const;
    void repaint();
    void notify(const char* property) { PropertyChanged(property); }
    void raise(int32_t dispid, std::vector<Variant>& arguments, const std::vector<bool>& byRef = {});
    void raise(int32_t dispid);

    void JoinCoordinator();
    void stopTracking();
    void stopFade();

    // Layout, cache, shadow and hit area.
    void LayoutImage();
    void Relayout();
    bool RenderCache(bool force, bool rebuildHitArea);
    void RebuildShadow();
    void RebuildHitArea();
    bool inHitArea(int32_t x, int32_t y) const;
    void deleteHitRegion();

    void MouseTimerTick(Hwnd window, uint32_t message, uintptr_t id, uint32_t time);
    void FadeTimerTick(Hwnd window, uint32_t message, uintptr_t id, uint32_t time);
    uintptr_t pollTimerId() const;
    uintptr_t fadeTimerId() const;
    // Mouse event coordinates in the container's units.
    void raiseMouse(int32_t dispid, int16_t Button, int16_t Shift, float X, float Y);
    float toContainer(float value, bool vertical) const;

    // Mask, mirror and the picture as loaded.
    void RemoveMask();
    void ApplyMirror(int32_t m);
    void PrepareLoadedImage();
    void applyMaskColor(uint32_t colorRgb);
    // The "Image" bytes of the bag, with the picture as loaded.
    platform::core::ByteArray imageBytes();
    // The rest of reading the bag, from the container's ScaleMode on.
    void afterReading(const Variant& image);
    void afterMaskChange();

    int32_t identity_ = 0;
    int32_t Props_ = 0;
    uint16_t PressedButtons_ = 0;
    int32_t Angle_ = 0;
    int32_t HitTest_ = 0;
    platform::gdi::HRGN HitRegion_ = 0;
    platform::gdi::RECT HitRect_ {};
    int32_t GrayScale_ = -1;
    int16_t ContainerScaleMode_ = 9;
    int32_t ScaleMethod_ = 0;
    int32_t Mirror_ = 0;
    int32_t Opacity_ = 100;
    float IntensityOffset_ = 0;
    uint32_t MaskColor_ = 0x8000000F;
    bool MaskActive_ = false;
    uint32_t MaskKeyColor_ = 0x8000000F;
    int32_t MaskUsed_ = 0;
    int32_t ImageLeft_ = 0, ImageTop_ = 0;
    int32_t RenderWidth_ = 0, RenderHeight_ = 0;
    int32_t RenderDiagonal_ = 0;
    int32_t ImageOffsetX_ = 0, ImageOffsetY_ = 0;
    bool ActualSize_ = false;
    std::unique_ptr<c32bppDIB> image_;
    std::shared_ptr<c32bppDIB> CacheImage_;
    Hwnd ContainerWindow_ = 0;
    platform::gdi::POINT ControlOrigin_ {};
    int32_t FadeStep_ = 0;
    int32_t FadeInterval_ = 10;
    int32_t FadeTarget_ = 0;
    std::shared_ptr<c32bppDIB> ShadowImage_;
    uint32_t ShadowColor_ = 0x404040;
    int32_t ShadowOffsetX_ = 2, ShadowOffsetY_ = 2;
    int32_t ShadowDepth_ = 2;
    int32_t ShadowOpacity_ = 50;
    int32_t mHWND_ = 0;
    std::shared_ptr<cCrossComm> coordinator_;
    bool TrackingActive_ = false;
};

// An OLE colour as RGB: a system colour (high bit set) by the index in its
// low byte.
uint32_t ResolveColor(uint32_t oleColor);

} // namespace picta
