/*
 * Drives a 16-bit scroll bar on behalf of a 32-bit value: value_ is the exact figure and the bar's
 * position only its rounded image. Setting Value reads the bar into state_, clamps, converts with
 * positionOf and pushes the position back, while user input arrives through the bar's handlers and
 * is turned into a value. state_.value holds the last known position, from which clientChanged
 * works out how far the bar moved. updating_ is set around the class's own writes so that they are
 * not taken for user input.
 */
#include "app/controls/common/cLongScroll.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using platform::forms::Control;
using platform::forms::ScrollBar;

namespace {

constexpr int32_t kNotAScrollBar = static_cast<int32_t>(0x80040201);

int16_t nearestPosition(double p)
{
    return platform::core::CInt(platform::core::Variant(p));
}

} // namespace

cLongScroll::~cLongScroll()
{
    detach();
}

Control* cLongScroll::Client() const
{
    return client_;
}

void cLongScroll::Client(Control* client)
{
    auto* bar = dynamic_cast<ScrollBar*>(client);
    if (client && !bar)
        platform::core::raise(kNotAScrollBar, "CLongScroll", "Client object must be a scrollbar.");
    detach();
    client_ = bar;
    if (!client_)
        return;
    client_->Change = [this] { clientChanged(); };
    client_->Scroll = [this] { clientScrolled(); };
    updating_ = true;
    client_->Min(0);
    client_->Max(32767);
    client_->SmallChange(1);
    client_->LargeChange(10);
    client_->Value(0);
    updating_ = false;
}

void cLongScroll::detach()
{
    if (!client_)
        return;
    client_->Change = nullptr;
    client_->Scroll = nullptr;
    client_ = nullptr;
}

void cLongScroll::Max(int32_t value)
{
    max_ = value;
    keepInRange();
}

void cLongScroll::Min(int32_t value)
{
    min_ = value;
    keepInRange();
}

void cLongScroll::keepInRange()
{
    // A value still inside the new limits needs no push, so the limits can be set before a client
    // exists as long as they enclose the value.
    if (value_ < low() || value_ > high())
        Value(value_);
}

int32_t cLongScroll::low() const
{
    return std::min(min_, max_);
}

int32_t cLongScroll::high() const
{
    return std::max(min_, max_);
}

double cLongScroll::range() const
{
    // Subtracted as doubles, because the limits can lie further apart than an int32_t can hold.
    return std::fabs(static_cast<double>(max_) - min_);
}

void cLongScroll::Value(int32_t value)
{
    ReadClientState();
    if (range() > std::numeric_limits<int32_t>::max())
        platform::core::raise(platform::core::vbErrOverflow);
    value_ = std::clamp(value, low(), high());
    state_.value = positionOf(value_);
    PushClientValue();
    Change();
}

void cLongScroll::ReadClientState()
{
    if (!client_)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    state_ = { client_->Value(), client_->Min(), client_->Max(), client_->SmallChange(),
        client_->LargeChange() };
}

void cLongScroll::PushClientValue()
{
    // In a rising range, a value near a limit but not on it is held one position off the bar's
    // end, so that the arrow on that side can still move. With 0..1000000, value 5 maps to 0.16,
    // rounds to 0 and is pushed as 1.
    if (state_.value == state_.min && value_ > min_)
        state_.value = static_cast<int16_t>(state_.min + 1);
    else if (state_.value == state_.max && value_ < max_)
        state_.value = static_cast<int16_t>(state_.max - 1);
    updating_ = true;
    client_->Value(state_.value);
    updating_ = false;
}

int16_t cLongScroll::positionOf(int32_t value) const
{
    const double r = range();
    const double f = r == 0 ? 0 : std::fabs(static_cast<double>(value) - low()) / r;
    const double p = std::abs(state_.max - state_.min) * f;
    return nearestPosition(reversed() ? state_.max - p : p + state_.min);
}

int32_t cLongScroll::valueAt(int16_t position) const
{
    const double cr = std::abs(state_.max - state_.min);
    const double f = cr == 0 ? 0 : std::abs(position - state_.min) / cr;
    const double v = range() * f;
    return platform::core::CLng(platform::core::Variant(reversed() ? high() - v : v + low()));
}

void cLongScroll::clientChanged()
{
    if (updating_)
        return;
    // The distance must be taken before ReadClientState overwrites the old position.
    int32_t d = client_->Value() - state_.value;
    ReadClientState();
    if (reversed())
        d = -d;
    const int32_t sign = d < 0 ? -1 : 1;
    // A move of exactly one bar step counts as an arrow or page click and moves the value by the
    // 32-bit step instead. With LargeChange 1000, a move of 10 positions takes 5000 to 6000; other
    // distances are converted proportionally.
    if (std::abs(d) == state_.largeChange || std::abs(d) == state_.smallChange) {
        const int64_t step = std::abs(d) == state_.largeChange ? largeChange_ : smallChange_;
        value_ = static_cast<int32_t>(std::clamp<int64_t>(value_ + sign * step, low(), high()));
        state_.value = positionOf(value_);
    } else {
        value_ = valueAt(state_.value);
    }
    PushClientValue();
    Change();
}

void cLongScroll::clientScrolled()
{
    ReadClientState();
    value_ = valueAt(state_.value);
    Scroll();
}
