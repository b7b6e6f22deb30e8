// The drop shadow and the watermark of the capture run.
#include "app/profiles/run/ModCaptureStages.h"

#include "app/foundation/ModErrorChain.h"
#include "app/imaging/CDIBShadowCreator.h"
#include "app/imaging/GdiPlusWatermark.h"
#include "app/imaging/KeyColor.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Gdi.h"

#include <memory>
#include <new>
#include <utility>

namespace ModCaptureStages {

using platform::core::VbError;
using platform::forms::PictureBox;

namespace {

// A failure as the body's step reached it, including running out of memory.
template <class Body, class Raise> void numbered(Body&& body, Raise&& raise)
{
    try {
        body();
    } catch (const VbError& e) {
        raise(e);
    } catch (const std::bad_alloc&) {
        raise(VbError(platform::core::vbErrOutOfMemory));
    }
}

// The shadow pass enlarges the buffer by this much each way, in twips.
constexpr double kShadowGrowth = 200;
// One pixel, in twips.
constexpr double kOnePixel = 15;

// Where the stamp's top-left corner goes, in pixels, for a buffer of cw x ch
// and a stamp of sw x sh.
struct StampPlace {
    float x, y;
};

StampPlace stampPlace(int16_t position, float cw, float ch, float sw, float sh)
{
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
    default:
        return { 0, 0 };
    }
}

// The longest run of opaque pixels in a row of the result (0 = top), as
// [first, end).
std::pair<int32_t, int32_t> opaqueRun(const cAlphaDIBSection& result, int32_t row)
{
    const auto* p = reinterpret_cast<const uint32_t*>(result.DIBSectionBitsPtr())
        + static_cast<size_t>(result.Height() - 1 - row) * static_cast<size_t>(result.Width());
    std::pair<int32_t, int32_t> best { 0, 0 };
    for (int32_t x = 0; x < result.Width();) {
        if ((p[x] >> 24) != 0xFF) {
            ++x;
            continue;
        }
        const int32_t first = x;
        while (x < result.Width() && (p[x] >> 24) == 0xFF)
            ++x;
        if (x - first > best.second - best.first)
            best = { first, x };
    }
    return best;
}

bool opaqueOver(const cAlphaDIBSection& result, int32_t row, int32_t first, int32_t end)
{
    const auto* p = reinterpret_cast<const uint32_t*>(result.DIBSectionBitsPtr())
        + static_cast<size_t>(result.Height() - 1 - row) * static_cast<size_t>(result.Width());
    // Whole rows as a rule: no early way out, so the loop has no branch.
    uint32_t all = 0xFF000000;
    for (int32_t x = first; x < end; ++x)
        all &= p[x];
    return (all >> 24) == 0xFF;
}

// Paints the shadow maker's result at (at, at) as one alpha blend of the whole
// would. A pixel of alpha 255 blends to itself, so the block of rows that
// are opaque where the middle row is (the picture's body, as a rule) is
// copied, and only the rest around it is blended.
void paintResult(cAlphaDIBSection& result, platform::gdi::HDC target, int32_t at)
{
    const int32_t W = result.Width(), H = result.Height();
    const auto [first, end] = H > 0 ? opaqueRun(result, H / 2) : std::pair<int32_t, int32_t> { 0, 0 };
    if (end == first) {
        result.AlphaPaintPicture(target, at, at, W, H, 0, 0, 255);
        return;
    }
    int32_t top = H / 2, bottom = H / 2 + 1;
    while (top > 0 && opaqueOver(result, top - 1, first, end))
        --top;
    while (bottom < H && opaqueOver(result, bottom, first, end))
        ++bottom;
    platform::gdi::BitBlt(target, at + first, at + top, end - first, bottom - top, result.hDC(), first, top,
        platform::gdi::SRCCOPY);
    const auto blend = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        if (w > 0 && h > 0)
            result.AlphaPaintPicture(target, at + x, at + y, w, h, x, y, 255);
    };
    blend(0, 0, W, top);
    blend(0, bottom, W, H - bottom);
    blend(0, top, first, bottom - top);
    blend(end, top, W - end, bottom - top);
}

} // namespace

void AddShadow(CaptureStageHost& host, const clsMakro& makro)
{
    long line = 0;
    numbered(
        [&] {
            line = 10;
            PictureBox& buffer = host.CapturedPic();
            if (!platform::ole::hasPicture(buffer.Picture()))
                return;
            line = 20;
            buffer.AutoRedraw(true);
            buffer.ScaleMode(platform::forms::vbPixels);
            line = 30;
            auto picture = std::make_shared<cAlphaDIBSection>();
            picture->CreateFromPicture(buffer.Picture());
            line = 40;
            // From here the buffer shows only CapBackColor until the result is
            // painted: emptied at one pixel and then given its final size, it
            // is filled once instead of being repainted, cleared and grown
            // twice at full size.
            const bool withShadow = makro.DropShadow == 1;
            const double grow = withShadow ? kShadowGrowth : 0;
            const double width = buffer.Width() + grow, height = buffer.Height() + grow;
            buffer.Width(kOnePixel);
            buffer.Height(kOnePixel);
            buffer.Picture(nullptr);
            buffer.BackColor(static_cast<uint32_t>(makro.CapBackColor));
            buffer.Move(buffer.Left(), buffer.Top(), width, height);
            line = 50;
            if (!withShadow && picture->DIBSectionBitsPtr()) {
                // Over a shadow of no opacity the prepared picture is all that
                // shows: it is keyed in place and painted as it is.
                picture->SetColourTransparent(KeyColor, 255, true);
                line = 90;
                paintResult(*picture, buffer.hDC(), 0);
            } else {
                CDIBShadowCreator shadow;
                // The key first: the source is then prepared once, not once
                // for the top-left pixel's colour and again for the key.
                shadow.TransparentColor(KeyColor);
                shadow.DibSource(picture);
                line = 60;
                shadow.offsetX(withShadow ? makro.DropShadowLeft : 0);
                shadow.offsetY(withShadow ? makro.DropShadowTop : 0);
                shadow.MatrixSize(withShadow ? makro.DropShadowSize : 0);
                shadow.Opacity(withShadow ? makro.DropShadowOpacity : 0);
                shadow.ShadowColor(withShadow ? makro.DropShadowColor : 0);
                line = 70;
                shadow.CreateShadow();
                line = 90;
                paintResult(*shadow.DibResult(), buffer.hDC(), withShadow ? 5 : 0);
            }
            line = 100;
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
            const bool fullSize = cw > w && ch > h;
            const float sw = fullSize ? w : w / 4, sh = fullSize ? h : h / 4;
            line = 40;
            const StampPlace place = stampPlace(host.WatermarkPos(), cw, ch, sw, sh);
            line = 50;
            GdiPlusWatermark::DrawImageTransparent(
                path, buffer, host.WatermarkTransparenz(), place.x, place.y, w, h);
            line = 60;
            buffer.Picture(buffer.Image());
        },
        [&](const VbError& e) {
            throw VbError(e.number(),
                e.source() + ModErrorChain::ErrorBlock("AddWatermark", e.number(), e.description(), line),
                e.description());
        });
}

} // namespace ModCaptureStages
