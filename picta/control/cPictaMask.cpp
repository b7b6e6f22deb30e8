// The colour mask, the mirror, and the picture as loaded.
#include "picta/control/cPicta.h"

#include <algorithm>

namespace picta {

void cPicta::applyMaskColor(uint32_t colorRgb)
{
    image_->MakeTransparent(static_cast<int32_t>(colorRgb));
}

// RebuildHitArea runs here only when RenderCache returns false. The repaint comes last, so that it
// follows the cache and the shadow.
void cPicta::afterMaskChange()
{
    if (!RenderCache(false, true))
        RebuildHitArea();
    if (Props_ & kShadowEnabled)
        RebuildShadow();
    repaint();
}

void cPicta::letMaskUsed(int32_t value)
{
    if (image_->Alpha() && !MaskActive_)
        return;
    if (value < 0 || value > 5 || value == MaskUsed_)
        return;
    if (image_->ImageType() == img_CheckerBoard)
        return;
    // The old mask goes first: RemoveMask still needs the old MaskKeyColor_, and the corner read
    // below must find a filled pixel, not a masked one.
    if (MaskActive_)
        RemoveMask();
    const bool inverted = (Props_ & kInverted) != 0;
    if (value == 0) {
        MaskActive_ = false;
    } else {
        int32_t pixel = 0;
        if (value == 1)
            MaskKeyColor_ = MaskColor_;
        else {
            // The far corners are last indexes: for 100 by 50 pixels, value 3 reads (99, 0), 4
            // reads (0, 49) and 5 reads (99, 49).
            const int32_t w = image_->Width() - 1, h = image_->Height() - 1;
            const int32_t x = value == 3 || value == 5 ? w : 0;
            const int32_t y = value == 4 || value == 5 ? h : 0;
            int32_t alpha = 0;
            pixel = image_->GetPixel(x, y, alpha);
            MaskKeyColor_ = static_cast<uint32_t>(pixel);
        }
        MaskActive_ = true;
        uint32_t key = ResolveColor(MaskKeyColor_);
        if (inverted) {
            if (value == 1)
                key ^= 0xFFFFFF;
            else {
                // The corner was read from an already inverted picture, so it is the key as it
                // stands, and its uninverted form is stored. A pixel 0x00FF00 is kept as 0xFF00FF,
                // which RemoveMask flips back.
                key = static_cast<uint32_t>(pixel);
                MaskKeyColor_ = static_cast<uint32_t>(pixel) ^ 0xFFFFFF;
            }
        }
        applyMaskColor(key);
    }
    afterMaskChange();
    MaskUsed_ = value;
    notify("MaskUsed");
}

void cPicta::letMaskColor(uint32_t value)
{
    if (MaskActive_ && MaskUsed_ == 1) {
        // RemoveMask fills with the old key, so MaskKeyColor_ may change only after it.
        RemoveMask();
        applyMaskColor(ResolveColor(value) ^ (Props_ & kInverted ? 0xFFFFFFu : 0u));
        MaskKeyColor_ = value;
        if (!RenderCache(false, true))
            RebuildHitArea();
        if (Props_ & kShadowEnabled)
            RebuildShadow();
    }
    MaskColor_ = value;
    notify("MaskColor");
}

// Refills the pixels of alpha 0 with the key colour. MaskActive_ is left to the caller, and
// nothing changes if the bits can't be read.
void cPicta::RemoveMask()
{
    const uint32_t key = ResolveColor(MaskKeyColor_) ^ (Props_ & kInverted ? 0xFFFFFFu : 0u);
    // The colour as an opaque pixel: blue, green, red, alpha 255.
    const uint8_t opaque[4]
        = { static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key), 255 };
    ByteArray bits;
    if (!image_->GetDIBbits(bits))
        return;
    for (size_t i = 0; i + 3 < bits.size(); i += 4)
        if (bits[i + 3] == 0)
            std::copy(opaque, opaque + 4, bits.begin() + ptrdiff_t(i));
    image_->SetDIBbits(bits);
}

// Flips only the axes on which Mirror_ and m differ: 3 against 1 leaves 2, a single flip. Mirror_
// itself is not written.
void cPicta::ApplyMirror(int32_t m)
{
    const int32_t differ = Mirror_ ^ m;
    if (differ & 3)
        image_->MirrorImage((differ & 1) != 0, (differ & 2) != 0);
}

// The mirror comes before the corner is read, and the mask before the inversion, because
// MaskKeyColor_ is held uninverted.
void cPicta::PrepareLoadedImage()
{
    ApplyMirror(0);
    if (MaskActive_) {
        if (image_->Alpha()) {
            MaskActive_ = false;
            MaskUsed_ = 0;
            notify("MaskUsed");
        } else {
            if (MaskUsed_ >= 2 && MaskUsed_ <= 5) {
                const int32_t w = image_->Width() - 1, h = image_->Height() - 1;
                int32_t alpha = 0;
                MaskKeyColor_
                    = static_cast<uint32_t>(image_->GetPixel(MaskUsed_ == 3 || MaskUsed_ == 5 ? w : 0,
                        MaskUsed_ == 4 || MaskUsed_ == 5 ? h : 0, alpha));
            }
            applyMaskColor(ResolveColor(MaskKeyColor_));
        }
    }
    if (Props_ & kInverted)
        image_->MakeImageInverse();
    Relayout();
}

} // namespace picta
