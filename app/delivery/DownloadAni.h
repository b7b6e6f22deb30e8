#pragma once

#include "platform/forms/UserControl.h"

#include <cstdint>

namespace platform::forms {
class PictureBox;
class Timer;
} // namespace platform::forms

// The animation of a running download: a sprite slides in from the right
// over the background, 50 twips a tick, until it reaches its stop; there it
// is wiped out from its left side, 2 pixels a tick, and starts again.
class DownloadAni : public platform::forms::UserControl {
public:
    explicit DownloadAni(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "DownloadAni"; }

    void Refresh();
    void StartAni();
    void StopAni();

    // The background (424 x 109 pixels), the sprite (55 x 31 pixels) and the
    // visible drawing surface.
    platform::forms::PictureBox* PBack = nullptr;
    platform::forms::PictureBox* PicLeft = nullptr;
    platform::forms::PictureBox* PicFull = nullptr;
    // 40 ms, off at start.
    platform::forms::Timer* Timer1 = nullptr;

    // Twips.
    int16_t Pos() const { return pos_; }
    // Pixels.
    int16_t Src() const { return src_; }
    static constexpr int kSpriteTop = 40;

private:
    void Timer1_Timer();
    void drawBackground();
    void drawSprite();
    int spriteWidth() const;

    int16_t pos_ = 0;
    int16_t src_ = 2;
    int16_t stop_ = 0;
    int16_t restart_ = 0;
};
