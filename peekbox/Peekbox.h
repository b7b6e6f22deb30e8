#pragma once

#include "peekbox/PeekboxAnimation.h"
#include "peekbox/clsDIB.h"
#include "platform/core/Variant.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <memory>
#include <string>

namespace platform::ole {
class MemberTable;
}

// The picture preview control: one picture rendered once into a 32-bit back
// buffer, shown fitted into the control or zoomed by a whole factor and
// scrolled by dragging, turned in quarter turns, copied to the clipboard, and
// played frame by frame when it has frames in time. Coordinates are pixels of
// the control's client area.
class Peekbox : public platform::forms::UserControl {
public:
    explicit Peekbox(const platform::forms::ControlPlace& place);
    ~Peekbox() override;
    std::string TypeName() const override { return "Peekbox"; }
    // By name, as the program's colour scheme sets it, BackColor is the
    // control's own back colour, not its surface's.
    const platform::forms::PropertyTable& properties() const override;

    // The members of _Peekbox by their dispatch ids.
    static const platform::ole::MemberTable& members();

    // Alpha, red, green, blue of an OLE colour's bytes; a system colour is
    // not translated.
    static int32_t ColorARGB(int32_t Color, uint8_t Alpha);
    void OLEDrag() { }
    // Kept only: every picture GDI+ reads is accepted.
    void InitializeTypes(const std::string& ImageTypesMask) { acceptedTypes_ = ImageTypesMask; }
    bool ImportImage(const std::string& Filename);
    // 91 without a picture object.
    bool ImportImageStdPicture(const platform::core::Variant& StdPic);
    void DestroyImage();
    void Clear();
    void Refresh();
    bool Scroll(int32_t x, int32_t y);
    void UpdatePointer() { SetScrollPointer(); }
    void PauseAnimation() { animation_.pause(); }
    void ResumeAnimation() { animation_.resume(); }
    void Rotate90CW() { rotate(platform::gdiplus::Rotate90FlipNone); }
    void Rotate90ACW() { rotate(platform::gdiplus::Rotate270FlipNone); }
    void CopyImage();

    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t color);
    bool BestFitMode() const { return bestFit_; }
    void BestFitMode(bool value);
    bool Border() const { return BorderStyle() == 1; }
    void Border(bool value);
    bool HasImage() const { return buffer_ && buffer_->hDIB() != 0; }
    int32_t ImageWidth() const { return pictureWidth_; }
    int32_t ImageHeight() const { return pictureHeight_; }
    int32_t ImageFrames() const { return animation_.frameCount(); }
    const std::string& ImageTimeString() const { return animation_.timeString(); }
    bool IsPlaying() const { return animation_.playing(); }
    int32_t MaxRenderWidth() const { return maxRenderWidth_; }
    void MaxRenderWidth(int32_t value) { maxRenderWidth_ = value; }
    int32_t MaxRenderHeight() const { return maxRenderHeight_; }
    void MaxRenderHeight(int32_t value) { maxRenderHeight_ = value; }
    int32_t Zoom() const { return zoom_; }
    void Zoom(int32_t value);
    int32_t ScrollHMax() const { return hRange_; }
    int32_t ScrollVMax() const { return vRange_; }
    int32_t ScrollHPos() const { return hPos_; }
    int32_t ScrollVPos() const { return vPos_; }

    // The frame timer's tick: draws the current frame and presents it.
    // Public for bench/, which times one.
    void tmrGif_Timer();

protected:
    platform::forms::AccessibleRole ownAccessibleRole() const override
    {
        return platform::forms::AccessibleRole::Graphic;
    }
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_Terminate() override;

private:
    struct TimerClock : PeekboxAnimation::FrameClock {
        platform::forms::Timer* timer = nullptr;
        void setInterval(int32_t milliseconds) override { timer->Interval(milliseconds); }
        void setEnabled(bool enabled) override { timer->Enabled(enabled); }
        bool enabled() const override { return timer->Enabled(); }
    };

    // A GDI+ start that failed leaves the instance without back buffer; it
    // then loads and draws nothing.
    bool started() const { return buffer_ != nullptr; }
    bool pictureLoaded() const { return picture_ != nullptr; }
    // What both imports do once the picture is loaded.
    void showLoaded();
    bool FitImage();
    void DrawFrame();
    void PaintBackground();
    void PresentBuffer(bool withBackground);
    void LayoutScroll();
    void SetScrollPointer();
    void rotate(platform::gdiplus::RotateFlipType turn);
    // Shows what was drawn into the surface since the last paint, without a
    // paint of its own.
    void showDrawn();
    void raiseEvent(int32_t dispid);
    platform::gdi::COLORREF backColorRef() const;
    int32_t clientWidth() const { return clientWidthPixels(); }
    int32_t clientHeight() const { return clientHeightPixels(); }

    uint32_t backColor_ = 0;
    bool bestFit_ = false;
    int32_t maxRenderWidth_ = 0;
    int32_t maxRenderHeight_ = 0;
    int32_t zoom_ = 0;
    std::unique_ptr<clsDIB> buffer_;
    bool nt_ = false;
    std::string acceptedTypes_;
    platform::gdiplus::GpImage* picture_ = nullptr;
    int32_t pictureWidth_ = 0;
    int32_t pictureHeight_ = 0;
    int32_t displayWidth_ = 0;
    int32_t displayHeight_ = 0;
    int32_t displayLeft_ = 0;
    int32_t displayTop_ = 0;
    int32_t hPos_ = 0;
    int32_t hRange_ = 0;
    int32_t vPos_ = 0;
    int32_t vRange_ = 0;
    int32_t previousHPos_ = 0;
    int32_t previousVPos_ = 0;
    int32_t previousHRange_ = 0;
    int32_t previousVRange_ = 0;
    bool dragging_ = false;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    platform::gdiplus::GdiplusToken token_ = 0;

    platform::forms::Timer& tmrGif_;
    TimerClock clock_;
    PeekboxAnimation animation_;
    // What was drawn outside a paint is on the surface already: the paint
    // that shows it need not draw it again.
    bool drawnAhead_ = false;
};
