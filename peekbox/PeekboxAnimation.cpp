/*
 * Times the frames of a picture through a clock it is given. Starting reads the stored frame
 * delays, adds up the playing time and arms the clock; after each tick the owner draws the current
 * frame and calls advance(), which sets that frame's wait and steps on, wrapping at the end.
 * Pausing and resuming only switch the clock, so the position is kept.
 */
#include "peekbox/PeekboxAnimation.h"

#include "peekbox/ModPropertyValue.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <cmath>

using namespace platform;

namespace {

// A number as the pattern "00" writes it: two digits at least.
std::string twoDigits(int64_t value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

} // namespace

// Turns hundredths of a second into milliseconds: 10 gives 100. Anything above 6000 is held at one
// minute, which also keeps the product from overflowing; below 5, zero and negatives included, it
// is 50.
int32_t PeekboxAnimation::FrameInterval(int32_t raw)
{
    if (raw >= 6001)
        return 60000;
    if (raw >= 5)
        return raw * 10;
    return 50;
}

std::string PeekboxAnimation::PlayTimeText(float seconds)
{
    // Rounding comes before the division, so 59.6 seconds count as one minute. The rest is then
    // -0.4, which is raised to 0, and the text reads 01' 00''.
    const auto minutes = static_cast<int64_t>(core::roundHalfEven(seconds)) / 60;
    double rest = double(seconds) - 60.0 * double(minutes);
    if (rest < 0)
        rest = 0;
    return "~ " + twoDigits(minutes) + "' " + twoDigits(std::llround(rest)) + "''";
}

bool PeekboxAnimation::start(gdiplus::GpImage* picture, int32_t frameCount)
{
    frameCount_ = frameCount;
    currentFrame_ = 0;
    delays_.clear();
    timeString_.clear();
    if (frameCount < 2)
        return false;
    uint32_t size = 0;
    if (gdiplus::GdipGetPropertyItemSize(picture, gdiplus::PropertyTagFrameDelay, &size) != gdiplus::Ok)
        return false;
    // At least one whole item is allocated, so its header can be read even if the reported size is
    // smaller.
    std::vector<uint8_t> buffer(std::max<size_t>(size, sizeof(gdiplus::PropertyItem)));
    auto* item = reinterpret_cast<gdiplus::PropertyItem*>(buffer.data());
    gdiplus::GdipGetPropertyItem(picture, gdiplus::PropertyTagFrameDelay, size, item);
    auto value = ModPropertyValue::GetPropertyValue(*item);
    auto* stored = std::get_if<std::vector<int32_t>>(&value);
    if (!stored)
        core::raise(core::vbErrTypeMismatch);
    float seconds = 0;
    for (int32_t raw : *stored) {
        delays_.push_back(FrameInterval(raw));
        seconds = static_cast<float>(double(seconds) + delays_.back() / 1000.0);
    }
    timeString_ = PlayTimeText(seconds);
    // The first tick comes almost at once to show frame 0; the real delays are set from advance()
    // on.
    clock_.setInterval(1);
    clock_.setEnabled(true);
    return true;
}

void PeekboxAnimation::stop()
{
    clock_.setEnabled(false);
    // With no frames counted, pause() and resume() do nothing until the next start.
    frameCount_ = 0;
    timeString_.clear();
}

void PeekboxAnimation::advance()
{
    const size_t shown = size_t(currentFrame_);
    // A picture may store fewer delays than it has frames; those without one get 50 ms.
    clock_.setInterval(shown < delays_.size() ? delays_[shown] : FrameInterval(0));
    if (++currentFrame_ >= frameCount_)
        currentFrame_ = 0;
}

void PeekboxAnimation::pause()
{
    if (frameCount_ >= 2)
        clock_.setEnabled(false);
}

void PeekboxAnimation::resume()
{
    // A start that found no delays still leaves the frame count set, so the delays are checked
    // too, or the clock would run for a picture that never started.
    if (frameCount_ >= 2 && !delays_.empty())
        clock_.setEnabled(true);
}
