// The drop shadow and the watermark of the capture run.
#include "app/profiles/ModCaptureStages.h"

#include "app/foundation/ModErrorChain.h"
#include "app/imaging/CDIBShadowCreator.h"
#include "app/imaging/GdiPlusWatermark.h"
#include "app/imaging/KeyColor.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"

#include <memory>
#include <new>

namespace ModCaptureStages {

using platform::core::VbError;
using platform::forms::PictureBox;

namespace {

// A failure as the body's step reached it, including running out of memory.
template <class Body, class Raise> void numbered(Body&& body, Raise&& raise)
{
    // Running out of memory is turned into a VbError so that raise has one type to handle. Other
    // exceptions pass through without a step number.
    try {
        body();
    } catch (const VbError& e) {
        raise(e);
    } catch (const std::bad_alloc&) {
        raise(VbError(platform::core::vbErrOutOfMemory));
    }
}

// Where the stamp's top-left corner goes, in pixels, for a buffer of cw x ch
// and a stamp of sw x sh.
struct StampPlace {
    float x, y;
};

StampPlace stampPlace(int16_t position, float cw, float ch, float sw, float sh)
{
    // For a buffer of 800 x 600 and a stamp of 200 x 100, centre is 300, right 600, middle 250 and
    // bottom 500, so position 8 gives (600, 500). A stamp larger than the buffer gives negative
    // values.
    const float centre = cw / 2 - sw / 2, right = cw - sw;
    const float middle = ch / 2 - sh / 2, bottom = ch - sh;
    switch (position) {
    case 1:
        return { centre, 0 };
    case 2:
        return { right, 0 };
    case 3:
        return { 0, middle };
    case 4:
        return { centre, middle };
    case 5:
        return { right, middle };
    case 6:
        return { 0, bottom };
    case 7:
        return { centre, bottom };
    case 8:
        return { right, bottom };
    // Position 0 and numbers outside 1 to 8 mean the top-left corner.
    default:
        return { 0, 0 };
    }
}

} // namespace

void AddShadow(CaptureStageHost& host, const clsMakro& makro)
{
    // Lives outside the body and is captured by reference, so the handler reports the last step
    // number set before the failure. Keep the numbers in step with the code when adding steps.
    long line = 0;
    numbered(
        [&] {
            line = 10;
            PictureBox& buffer = host.CapturedPic();
            if (!platform::ole::hasPicture(buffer.Picture()))
                return;
            line = 20;
            buffer.BackColor(static_cast<uint32_t>(makro.CapBackColor));
            buffer.AutoRedraw(true);
            buffer.ScaleMode(platform::forms::vbPixels);
            line = 30;
            CDIBShadowCreator shadow;
            auto picture = std::make_shared<cAlphaDIBSection>();
            // The picture is copied into the section before the buffer lets go of its own below;
            // the other way round there would be nothing left to copy.
            picture->CreateFromPicture(buffer.Picture());
            line = 40;
            buffer.Picture(nullptr);
            line = 50;
            // The key first: the source is then prepared once, not once for
            // the top-left pixel's colour and again for the key.
            shadow.TransparentColor(KeyColor);
            shadow.DibSource(picture);
            line = 60;
            // Without a shadow the same path still runs with offsets, size, opacity and colour all
            // zero, and the result is painted back at the origin.
            const bool withShadow = makro.DropShadow == 1;
            shadow.offsetX(withShadow ? makro.DropShadowLeft : 0);
            shadow.offsetY(withShadow ? makro.DropShadowTop : 0);
            shadow.MatrixSize(withShadow ? makro.DropShadowSize : 0);
            shadow.Opacity(withShadow ? makro.DropShadowOpacity : 0);
            shadow.ShadowColor(withShadow ? makro.DropShadowColor : 0);
            line = 70;
            shadow.CreateShadow();
            line = 80;
            if (withShadow) {
                // Width and Height are in twips, as the division in DrawWatermark shows, whatever
                // ScaleMode says. At 15 twips per pixel, 200 adds about 13 pixels of room for the
                // shadow.
                buffer.Width(buffer.Width() + 200);
                buffer.Height(buffer.Height() + 200);
            }
            line = 90;
            const int32_t at = withShadow ? 5 : 0;
            shadow.DibResult()->AlphaPaintPicture(buffer.hDC(), at, at, -1, -1, 0, 0, 255);
            line = 100;
            // The painting above went to the device context; the host's copy of it now becomes the
            // buffer's Picture, which was emptied at step 40.
            buffer.Picture(host.CopyDCPicture());
            line = 110;
            buffer.ScaleMode(platform::forms::vbTwips);
        },
        [&](const VbError& e) { ModErrorChain::RaiseFromClass(e, "FrmCapsilo", "AddShadow", line); });
}

void DrawWatermark(CaptureStageHost& host)
{
    long line = 0;
    numbered(
        [&] {
            line = 10;
            const std::string path = host.WatermarkPath();
            float w = 0, h = 0;
            GdiPlusWatermark::GetImageDimension(path, w, h);
            line = 20;
            PictureBox& buffer = host.CapturedPic();
            const auto cw = static_cast<float>(buffer.Width() / platform::forms::Screen().TwipsPerPixelX());
            const auto ch = static_cast<float>(buffer.Height() / platform::forms::Screen().TwipsPerPixelY());
            line = 30;
            // The buffer must be strictly larger both ways for the full size; an equal side is not
            // enough. A mark of 200 x 100 on a buffer of 150 x 400 is placed as 50 x 25, so
            // position 8 gives (100, 375).
            const bool fullSize = cw > w && ch > h;
            const float sw = fullSize ? w : w / 4, sh = fullSize ? h : h / 4;
            line = 40;
            const StampPlace place = stampPlace(host.WatermarkPos(), cw, ch, sw, sh);
            line = 50;
            GdiPlusWatermark::DrawImageTransparent(
                path, buffer, host.WatermarkTransparenz(), place.x, place.y, w, h);
            line = 60;
            // Makes the drawn mark part of Picture itself, which is what AddShadow, for one,
            // reads.
            buffer.Picture(buffer.Image());
        },
        [&](const VbError& e) {
            // Number and description stay as they were; only the source grows by a block with the
            // step number. The block names the step AddWatermark, so look for that name in error
            // texts.
            throw VbError(e.number(),
                e.source() + ModErrorChain::ErrorBlock("AddWatermark", e.number(), e.description(), line),
                e.description());
        });
}

} // namespace ModCaptureStages
