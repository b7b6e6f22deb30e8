/*
 * Plays a looping picture animation on PicFull, driven by Timer1. PBack and PicLeft stay hidden
 * and only supply the background and the sprite. Each tick repaints the background, then draws the
 * sprite at pos_, cut off on its left by src_. StartAni sets the start values and switches the
 * timer on; StopAni switches it off and leaves the bare background.
 */
#include "app/delivery/DownloadAni.h"

#include "platform/core/ProgramInfo.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Timer.h"

using namespace platform::forms;

namespace {

constexpr int kBackWidth = 424;
constexpr int kBackHeight = 109;
constexpr int16_t kStop = 1800;
constexpr int16_t kRestart = 4000;
constexpr int16_t kSpriteStep = 50;

} // namespace

DownloadAni::DownloadAni(const ControlPlace& place)
    : UserControl(place)
    , PBack(&constituent<PictureBox>("PBack"))
    , PicLeft(&constituent<PictureBox>("PicLeft"))
    , PicFull(&constituent<PictureBox>("PicFull"))
    , Timer1(&constituent<Timer>("Timer1"))
{
    const std::string res = platform::core::programFolder() + "/res/";
    for (PictureBox* box : { PBack, PicLeft, PicFull }) {
        box->BorderStyle(0);
        box->ScaleMode(vbPixels);
    }
    PBack->Visible(false);
    PicLeft->Visible(false);
    PBack->AutoSize(true);
    PicLeft->AutoSize(true);
    // Both loads share one try, so a missing background leaves the sprite unloaded too.
    try {
        PBack->Picture(LoadPicture(res + "UpdateBack.png"));
        PicLeft->Picture(LoadPicture(res + "UpdateSprite.png"));
    } catch (const platform::core::VbError&) {
        // Without its pictures the animation shows an empty surface.
    }
    PicFull->AutoRedraw(true);
    PicFull->Move(0, 0, kBackWidth * 15.0, kBackHeight * 15.0);
    Size(kBackWidth * 15.0, kBackHeight * 15.0);
    Timer1->Interval(40);
    Timer1->Enabled(false);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
    drawBackground();
    src_ = 2;
}

void DownloadAni::drawBackground()
{
    if (platform::ole::hasPicture(PBack->Picture()))
        PicFull->PaintPicture(PBack->Picture(), 0, 0);
}

void DownloadAni::drawSprite()
{
    const platform::ole::Picture& sprite = PicLeft->Picture();
    if (!platform::ole::hasPicture(sprite))
        return;
    const double width = spriteWidth() - src_;
    // Wiped out to its last column: nothing left to draw.
    if (width <= 0)
        return;
    const double height = sprite->pixelHeight();
    // pos_ is in twips but the box draws in pixels, hence the division. The target's left edge
    // stays at pos_ while the source begins at src_, so the remaining part moves up to that edge.
    PicFull->PaintPicture(
        sprite, pos_ / Screen().TwipsPerPixelX(), kSpriteTop, width, height, src_, 0, width, height);
}

int DownloadAni::spriteWidth() const
{
    const platform::ole::Picture& sprite = PicLeft->Picture();
    return platform::ole::hasPicture(sprite) ? sprite->pixelWidth() : 0;
}

void DownloadAni::Refresh()
{
    drawBackground();
    PicFull->Refresh();
}

void DownloadAni::StartAni()
{
    stop_ = kStop;
    restart_ = kRestart;
    pos_ = kRestart;
    src_ = 2;
    Timer1->Enabled(true);
}

void DownloadAni::StopAni()
{
    Timer1->Enabled(false);
    PicFull->Cls();
    drawBackground();
}

void DownloadAni::Timer1_Timer()
{
    // Painting the background first removes the sprite of the tick before.
    drawBackground();
    // From 4000 down to 1800 in steps of 50 makes 44 sliding ticks.
    if (pos_ > stop_) {
        drawSprite();
        pos_ = static_cast<int16_t>(pos_ - kSpriteStep);
    } else if (spriteWidth() >= src_) {
        // With a sprite 55 pixels wide, src_ runs from 2 to 56 in 27 ticks; the next tick starts
        // over. Without a sprite the width is 0 and the restart comes at once.
        src_ = static_cast<int16_t>(src_ + 2);
        drawSprite();
    } else {
        src_ = 2;
        pos_ = restart_;
    }
    PicFull->Refresh();
}
