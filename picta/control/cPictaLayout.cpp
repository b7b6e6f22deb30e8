// Where the picture goes in the control, its render cache and shadow, the
// paint, and the hit area.
#include "picta/control/PixelRounding.h"
#include "picta/control/cPicta.h"

#include "platform/gdi/ClipBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Regions.h"

#include <algorithm>
#include <cmath>

namespace picta {

namespace gdi = platform::gdi;

namespace {

// Turns the picture's size, the scale method and the control's size into a position and a render
// size, and draws from them. LayoutImage is the hub: it settles the geometry, then has the cache,
// shadow and hit area rebuilt to match, so a change of geometry must pass through it before the
// next paint. The paint only reads this state, drawing the shadow first and the picture over it,
// from the cache if there is one. A negative RenderWidth_ marks a layout in progress, during which
// a nested layout or paint returns at once.
int32_t halfNonNegative(double v)
{
    // 61 spare pixels give 30. A picture larger than the control has a negative margin, which
    // becomes 0, so its top left corner stays in view.
    return std::max(0, roundPixels(v) / 2);
}

} // namespace

void cPicta::GetImageScales(int32_t& Width, int32_t& Height, int32_t ScaleMethod, int32_t desiredWidth,
    int32_t desiredHeight, bool asRotatedImage) const
{
    // Without a picture the caller's variables keep their values, so they must be set beforehand.
    if (!image_->Handle())
        return;
    // A negative method stands for the control's own, and anything above 4 counts as 4.
    if (ScaleMethod < 0)
        ScaleMethod = ScaleMethod_;
    if (ScaleMethod > 4)
        ScaleMethod = 4;
    // The size is the stored one. LayoutImage passes these same fields as the outputs, so under
    // this method it leaves them unchanged.
    if (ScaleMethod == 4) {
        Width = RenderWidth_;
        Height = RenderHeight_;
        return;
    }
    if (desiredWidth <= 0)
        desiredWidth = roundedScaleWidth();
    if (desiredHeight <= 0)
        desiredHeight = roundedScaleHeight();
    const int32_t pw = image_->Width(), ph = image_->Height();
    if (ScaleMethod == 3) {
        Width = pw;
        Height = ph;
        return;
    }
    if (!asRotatedImage) {
        if (ScaleMethod == 1) {
            Width = desiredWidth;
            Height = desiredHeight;
            return;
        }
        // The smaller ratio makes the whole picture fit: 200 by 100 in a space of 100 by 100 gives
        // 0.5 and so 100 by 50. Method 2 caps the ratio at 1, so 50 by 40 stays as it is there,
        // while method 0 enlarges it to 100 by 80.
        float r = std::min(
            static_cast<float>(double(desiredWidth) / pw), static_cast<float>(double(desiredHeight) / ph));
        if (ScaleMethod == 2 && r > 1)
            r = 1;
        Width = roundPixels(double(r) * pw);
        Height = roundPixels(double(r) * ph);
        return;
    }
    // A rotated picture is measured by its diagonal, which bounds it at any angle. For 30 by 40
    // the diagonal is 50, and the shares rx and ry are 0.6 and 0.8.
    const int32_t d = roundPixels(std::sqrt(double(pw) * pw + double(ph) * ph));
    const float rx = static_cast<float>(pw) / static_cast<float>(d);
    const float ry = static_cast<float>(ph) / static_cast<float>(d);
    if (ScaleMethod == 1) {
        Width = roundPixels(double(desiredWidth) * rx);
        Height = roundPixels(double(desiredHeight) * ry);
        return;
    }
    // The diagonal is fitted to the shorter side. With those shares and a space of 100 by 80, the
    // result is 48 by 64, whose diagonal is 80. Method 2 falls back to 30 by 40, because that
    // result would be an enlargement.
    const int32_t m = std::min(desiredWidth, desiredHeight);
    Width = roundPixels(double(rx) * m);
    Height = roundPixels(double(ry) * m);
    if (ScaleMethod == 2 && (Height > ph || Width > pw)) {
        Width = pw;
        Height = ph;
    }
}

void cPicta::LayoutImage()
{
    // Size below can raise a resize, which leads back here. The negative width stops that nested
    // call from laying out with half-set values.
    if (RenderWidth_ < 0)
        return;
    const double sw = ScaleWidth(), sh = ScaleHeight();
    // Only design mode gets the placeholder; at run time a control without a picture stays empty.
    if (!image_->Handle() && !userMode()) {
        image_->InitializeDIB(roundPixels(sw), roundPixels(sh));
        image_->CreateCheckerBoard(12, 0xFFFFFF, 0xC0C0C0);
    }
    const bool rotated = (Props_ & kRotated) != 0;
    GetImageScales(RenderWidth_, RenderHeight_, ScaleMethod_, roundPixels(sw), roundPixels(sh), rotated);
    if (rotated) {
        RenderDiagonal_ = roundPixels(
            std::sqrt(double(RenderWidth_) * RenderWidth_ + double(RenderHeight_) * RenderHeight_));
        if (ScaleMethod_ == 4) {
            ImageLeft_ = halfNonNegative(sw - RenderWidth_);
            ImageTop_ = halfNonNegative(sh - RenderHeight_);
        } else {
            // Unlike halfNonNegative this may go below zero, which keeps an oversized rotated
            // picture centred: a diagonal of 141 in a width of 100 gives -20.
            ImageLeft_ = roundPixels(sw - RenderDiagonal_) / 2;
            ImageTop_ = roundPixels(sh - RenderDiagonal_) / 2;
        }
        ActualSize_ = false;
    } else {
        ImageLeft_ = halfNonNegative(sw - RenderWidth_);
        ImageTop_ = halfNonNegative(sh - RenderHeight_);
        // At its own size an unrotated picture can be painted by copying just the clipped part,
        // and a small one needs no stored shadow.
        ActualSize_ = RenderWidth_ == image_->Width() && RenderHeight_ == image_->Height();
    }
    // Without a picture there is no size to take: the control keeps its own.
    if ((Props_ & kAutoSize) && image_->Handle()) {
        const int32_t w = rotated ? RenderDiagonal_ : RenderWidth_;
        const int32_t h = rotated ? RenderDiagonal_ : RenderHeight_;
        // The sign is the marker for a layout in progress and is turned back after Size: 120
        // becomes -120, then 120 again. The control takes the picture's size, so both margins are
        // 0.
        RenderWidth_ = -RenderWidth_;
        ImageLeft_ = ImageTop_ = 0;
        Size(ScaleX(w, platform::forms::vbPixels, platform::forms::vbTwips),
            ScaleY(h, platform::forms::vbPixels, platform::forms::vbTwips));
        RenderWidth_ = -RenderWidth_;
    }
    // RenderCache rebuilds the hit area itself when it returns true; on false that is left to the
    // caller.
    if (!RenderCache(true, true))
        RebuildHitArea();
}

void cPicta::Relayout()
{
    const int32_t w = roundedScaleWidth(), h = roundedScaleHeight();
    LayoutImage();
    // When auto size has changed the control, the repaint is left to the resize.
    if (w == roundedScaleWidth() && h == roundedScaleHeight())
        repaint();
}

// Returns true when the cache is active and has been prepared. The stored shadow is renewed even
// with the cache off, but not when the render width is 0.
bool cPicta::RenderCache(bool force, bool rebuildHitArea)
{
    bool result = false;
    if (Props_ & kCacheActive) {
        if (force || !CacheImage_) {
            if (!CacheImage_) {
                CacheImage_ = std::make_shared<c32bppDIB>();
                CacheImage_->gdiToken(image_->gdiToken());
                CacheImage_->ManageOwnDC(true);
            }
            if (RenderWidth_ == 0)
                return false;
            const int32_t sw = roundedScaleWidth(), sh = roundedScaleHeight();
            // A bitmap of the right size is cleared and used again; it is allocated anew only when
            // the control's size has changed.
            if (CacheImage_->Width() == sw && CacheImage_->Height() == sh)
                CacheImage_->EraseDIB();
            else
                CacheImage_->InitializeDIB(sw, sh);
        } else {
            CacheImage_->EraseDIB();
        }
        if (const gdi::HDC dc = CacheImage_->LoadDIBinDC(true)) {
            // The picture goes into the cache at full opacity with no grey or intensity change,
            // since the paint applies those. The rotated one is positioned by the middle of the
            // cache, the other by its top left corner.
            if (Props_ & kRotated) {
                CacheImage_->SetAlpha(true);
                image_->Render(dc, CacheImage_->Width() / 2, CacheImage_->Height() / 2, RenderWidth_,
                    RenderHeight_, 0, 0, 0, 0, 100, true, true, CacheImage_.get(), -1, 0,
                    static_cast<float>(Angle_), true);
            } else {
                CacheImage_->SetAlpha(image_->Alpha());
                image_->Render(dc, ImageLeft_, ImageTop_, RenderWidth_, RenderHeight_, 0, 0, 0, 0, 100, true,
                    false, CacheImage_.get(), -1, 0, 0, false);
            }
        }
        if (rebuildHitArea)
            RebuildHitArea();
        result = true;
    }
    if (Props_ & kShadowEnabled)
        RebuildShadow();
    return result;
}

void cPicta::RebuildShadow()
{
    if (!(Props_ & kShadowEnabled)) {
        ShadowImage_.reset();
        return;
    }
    // Small pictures at their own size, up to and including 128 by 128, store no shadow; the paint
    // makes it each time.
    if (ActualSize_ && !(Props_ & kRotated) && image_->Width() <= 128 && image_->Height() <= 128) {
        ShadowImage_.reset();
        return;
    }
    const int32_t color = static_cast<int32_t>(ResolveColor(ShadowColor_));
    // The source is already at its drawn size, so the depth is not scaled afterwards. Without a
    // cache, a rotated picture gives an upright shadow, which the paint turns by Angle_.
    if (CacheImage_) {
        ShadowImage_ = CacheImage_->CreateDropShadow(ShadowDepth_, color);
    } else if (Props_ & kRotated) {
        std::shared_ptr<c32bppDIB> scaled;
        image_->CopyImageTo(scaled, RenderWidth_, RenderHeight_);
        ShadowImage_ = scaled ? scaled->CreateDropShadow(ShadowDepth_, color) : nullptr;
    } else {
        c32bppDIB drawn;
        if (drawn.InitializeDIB(RenderWidth_, RenderHeight_)) {
            drawn.SetAlpha(true);
            image_->Render(
                0, 0, 0, RenderWidth_, RenderHeight_, 0, 0, 0, 0, 100, true, true, &drawn, -1, 0, 0, false);
        }
        ShadowImage_ = drawn.CreateDropShadow(ShadowDepth_, color);
    }
    // The shadow may come back null, and the paint then draws it afresh as it does for small
    // pictures.
    if (ShadowImage_)
        ShadowImage_->gdiToken(image_->gdiToken());
}

void cPicta::UserControl_Paint()
{
    if (RenderWidth_ < 0)
        return;
    const gdi::HDC dc = hDC();
    gdi::RECT clip {};
    gdi::GetClipBox(dc, &clip);
    const bool rotated = (Props_ & kRotated) != 0;
    const gdi::RECT picture { ImageLeft_, ImageTop_, ImageLeft_ + (rotated ? RenderDiagonal_ : RenderWidth_),
        ImageTop_ + (rotated ? RenderDiagonal_ : RenderHeight_) };
    const gdi::RECT c { std::max(clip.left, picture.left), std::max(clip.top, picture.top),
        std::min(clip.right, picture.right), std::min(clip.bottom, picture.bottom) };
    if (c.right <= c.left || c.bottom <= c.top)
        return;
    const double sw = ScaleWidth(), sh = ScaleHeight();
    const int32_t cw = c.right - c.left, ch = c.bottom - c.top;
    if (Props_ & kShadowEnabled) {
        // The shadow fades along with the picture: a shadow opacity of 50 under a picture opacity
        // of 25 gives 12, as the division drops the fraction.
        const int32_t opacity = ShadowOpacity_ * Opacity_ / 100;
        if (!ShadowImage_)
            image_->RenderDropShadow_JIT(dc, ShadowOffsetX_ + roundPixels(sw - image_->Width()) / 2,
                ShadowOffsetY_ + roundPixels(sh - image_->Height()) / 2, ShadowDepth_,
                static_cast<int32_t>(ResolveColor(ShadowColor_)), opacity);
        else if (rotated)
            ShadowImage_->Render(dc, ShadowOffsetX_ + roundPixels(sw) / 2,
                ShadowOffsetY_ + roundPixels(sh) / 2, RenderWidth_, RenderHeight_, 0, 0, 0, 0, opacity, true,
                true, nullptr, GrayScale_, 0, static_cast<float>(Angle_), true);
        else
            ShadowImage_->Render(dc, ShadowOffsetX_ + roundPixels(sw - ShadowImage_->Width()) / 2,
                ShadowOffsetY_ + roundPixels(sh - ShadowImage_->Height()) / 2, 0, 0, 0, 0, 0, 0, opacity,
                true, false, nullptr, -1, 0, 0, false);
    }
    // The cache has the control's coordinates, so the clipped rectangle serves as source and
    // target alike. At actual size the source is shifted by the picture's position: with
    // ImageLeft_ 10 and a clip starting at 25, copying starts at picture column 15. Rotated and
    // scaled pictures are drawn whole.
    if (CacheImage_)
        CacheImage_->Render(dc, ImageOffsetX_ + c.left, ImageOffsetY_ + c.top, cw, ch, c.left, c.top, cw, ch,
            Opacity_, true, true, nullptr, GrayScale_, IntensityOffset_, 0, false);
    else if (rotated)
        image_->Render(dc, ImageOffsetX_ + roundPixels(sw) / 2, ImageOffsetY_ + roundPixels(sh) / 2,
            RenderWidth_, RenderHeight_, 0, 0, 0, 0, Opacity_, true, true, nullptr, GrayScale_,
            IntensityOffset_, static_cast<float>(Angle_), true);
    else if (!ActualSize_)
        image_->Render(dc, ImageOffsetX_ + ImageLeft_, ImageOffsetY_ + ImageTop_, RenderWidth_, RenderHeight_,
            0, 0, 0, 0, Opacity_, true, true, nullptr, GrayScale_, IntensityOffset_, 0, false);
    else
        image_->Render(dc, ImageOffsetX_ + c.left, ImageOffsetY_ + c.top, cw, ch, c.left - ImageLeft_,
            c.top - ImageTop_, cw, ch, Opacity_, true, true, nullptr, GrayScale_, IntensityOffset_, 0, false);
}

void cPicta::RebuildHitArea()
{
    if (Enabled() && userMode()) {
        if (image_->Handle() && HitTest_ != 0) {
            deleteHitRegion();
            gdi::HRGN region = 0;
            if (!CacheImage_) {
                // The region is read from rendered pixels, so without a cache one is made for the
                // moment and then dropped, with Props_ put back. Passing false for rebuildHitArea
                // keeps RenderCache from calling back into this method.
                const int32_t saved = Props_;
                Props_ |= kCacheActive;
                RenderCache(true, false);
                if (CacheImage_)
                    region = CacheImage_->CreateRegion(HitTest_ - 1, 0, 0);
                Props_ = saved;
                CacheImage_.reset();
            } else {
                region = CacheImage_->CreateRegion(HitTest_ - 1, 0, 0);
            }
            // Hit test 1 needs only the bounding box, so the region is freed at once and inHitArea
            // falls through to the rectangle. With higher values the region is kept in HitRegion_
            // until deleteHitRegion.
            if (HitTest_ == 1 && region) {
                gdi::GetRgnBox(region, &HitRect_);
                gdi::DeleteObject(region);
                region = 0;
            }
            HitRegion_ = region;
            return;
        }
        deleteHitRegion();
    }
    HitRect_ = { 0, 0, roundedScaleWidth(), roundedScaleHeight() };
}

bool cPicta::inHitArea(int32_t x, int32_t y) const
{
    if (HitRegion_)
        return gdi::PtInRegion(HitRegion_, x, y);
    // The right and bottom edges lie outside: in a rectangle from 0 to 10, 9 is a hit and 10 is
    // not.
    return x >= HitRect_.left && x < HitRect_.right && y >= HitRect_.top && y < HitRect_.bottom;
}

} // namespace picta
