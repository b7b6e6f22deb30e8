/*
 * Alters the captured picture in place. The edge stage picks one drawing function by type and
 * applies it to the chosen sides in turn; the grey stage parks the picture in a work canvas and
 * redraws it into the emptied buffer. Both leave their result in the host's buffer for the next
 * stage.
 */
#include "app/profiles/run/ModCaptureStages.h"

#include "app/imaging/ModEdgeEffects.h"
#include "app/imaging/ModGrayscale.h"
#include "platform/core/Convert.h"
#include "platform/forms/PictureBox.h"

namespace ModCaptureStages {

using platform::forms::PictureBox;

void AddEdgeEffects(CaptureStageHost& host, const clsMakro& makro)
{
    if (makro.EffectInUse != 1)
        return;
    using Effect = void (*)(platform::forms::PictureBoxSurface&, int16_t, int16_t);
    Effect effect = nullptr;
    switch (makro.EffectType) {
    case ModEdgeEffects::EffectTorn:
        effect = ModEdgeEffects::EdgeTorn;
        break;
    case ModEdgeEffects::EffectZigzag:
        effect = ModEdgeEffects::EdgeZigzag;
        break;
    case ModEdgeEffects::EffectFringes:
        effect = ModEdgeEffects::EdgeFringes;
        break;
    default:
        return;
    }
    // The order matters where two sides meet, as a later side works on what the earlier one left.
    const struct {
        const record_types::Integer clsMakro::*flag;
        ModEdgeEffects::EffectSide side;
    } sides[] = {
        { &clsMakro::EffectBottom, ModEdgeEffects::SideBottom },
        { &clsMakro::EffectTop, ModEdgeEffects::SideTop },
        { &clsMakro::EffectLeft, ModEdgeEffects::SideLeft },
        { &clsMakro::EffectRight, ModEdgeEffects::SideRight },
    };
    for (const auto& s : sides)
        if (makro.*s.flag == 1)
            effect(host.CapturedPic(), s.side, makro.EffectIntensity);
}

void AddGrayscale(CaptureStageHost& host)
{
    PictureBox& buffer = host.CapturedPic();
    PictureBox& work = host.tmpPicBoxGray();
    const int16_t workScale = work.ScaleMode();
    // Set before the picture arrives, so the canvas takes the picture's size and its pixel scale
    // yields w and h.
    work.AutoSize(true);
    work.ScaleMode(platform::forms::vbPixels);
    work.Picture(buffer.Picture());
    const auto w = static_cast<int32_t>(platform::core::roundHalfEven(work.ScaleWidth()));
    const auto h = static_cast<int32_t>(platform::core::roundHalfEven(work.ScaleHeight()));
    // The work canvas holds the picture by now, so the buffer can be emptied and drawn afresh.
    buffer.Picture(nullptr);
    buffer.AutoRedraw(true);
    if (platform::ole::hasPicture(work.Picture()))
        ModGrayscale::DrawGrayscale(buffer.hDC(), work.Picture()->Handle(), 0, 0, w, h);
    buffer.Refresh();
    // The grey pixels were drawn into the buffer's image; this makes them the picture that later
    // stages read.
    buffer.Picture(buffer.Image());
    work.Picture(nullptr);
    work.ScaleMode(workScale);
}

} // namespace ModCaptureStages
