#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The frame animation of the preview control: the frame delays read from the
// picture, the play time text, and which frame the next tick draws. The
// control's frame timer is reached through FrameClock.
class PeekboxAnimation {
public:
    struct FrameClock {
        virtual ~FrameClock() = default;
        virtual void setInterval(int32_t milliseconds) = 0;
        virtual void setEnabled(bool enabled) = 0;
        virtual bool enabled() const = 0;
    };

    explicit PeekboxAnimation(FrameClock& clock)
        : clock_(clock)
    {
    }

    // A stored delay (hundredths) as a timer interval: 50 ms at least, one
    // minute at most.
    static int32_t FrameInterval(int32_t raw);
    // "~ MM' SS''" of a play time in seconds.
    static std::string PlayTimeText(float seconds);

    // A picture of frameCount frames was loaded. With two or more, reads its
    // frame delays and starts the clock so that the first tick, 1 ms later,
    // draws frame 0. False when nothing plays (a still picture, or frames
    // without the frame-delay property): the caller shows frame 0 once.
    // Errors of the property's conversion are raised.
    bool start(platform::gdiplus::GpImage* picture, int32_t frameCount);
    // The picture was dropped: the clock stops, nothing counts as playing.
    void stop();

    // The frame the next tick draws.
    int32_t currentFrame() const { return currentFrame_; }
    // After a tick drew the current frame: its delay becomes the interval,
    // and the next frame (after the last, frame 0) becomes current. Frames
    // beyond the delays the picture stores count as a stored 0.
    void advance();

    // With frame delays only; a still picture (or none) has no effect.
    void pause();
    void resume();
    bool playing() const { return frameCount_ >= 2 && clock_.enabled(); }

    int32_t frameCount() const { return frameCount_; }
    const std::string& timeString() const { return timeString_; }
    // Milliseconds per frame, as the intervals are set.
    const std::vector<int32_t>& delays() const { return delays_; }

private:
    FrameClock& clock_;
    int32_t frameCount_ = 0;
    int32_t currentFrame_ = 0;
    std::vector<int32_t> delays_;
    std::string timeString_;
};
