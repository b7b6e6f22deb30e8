/*
 * Implements a slider that ties a whole number between min_ and max_ to the place of a thumb on a
 * rail. Setting Value moves the thumb through placeThumbAlong; dragging goes the other way, from
 * dragTo through valueFromThumb into Value, which raises the events. resize fits the control to
 * its thumb or rail picture, works out the rail and ends in Draw. The code relies on range_ being
 * max_ - min_, on lastValue_ holding the last value announced, and on dragging_ telling Value to
 * leave the thumb alone.
 */
#include "app/controls/common/slider/ucSlider.h"

#include "app/controls/common/ControlPainting.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using platform::core::roundHalfEven;
using platform::core::Variant;
using namespace platform::forms;
using namespace platform::gdi;

namespace {

constexpr int16_t kLeft = 1;
constexpr int32_t kHorizontal = 0;
constexpr int32_t kVertical = 1;
// The RailStyle that shows RailImage; styles 0 to 4 are indexes into kRailEdges instead.
constexpr int32_t kPictureRail = 99;
constexpr uint32_t kButtonFace = 0x8000000F;
// The thumb's size while it has no picture: along and across the rail.
constexpr double kThumbAlong = 12;
constexpr double kThumbAcross = 20;

const Variant kNoPicture = Variant(platform::core::Object { nullptr, "Nothing" });

Variant pictureValue(const platform::ole::Picture& picture)
{
    return picture ? Variant(platform::core::Object { picture, "Picture" }) : kNoPicture;
}

// A value that is not an object gives no picture. The cast is not checked at run time, so an
// object handed in here has to be a StdPicture or null.
platform::ole::Picture pictureFrom(const Variant& value)
{
    if (const auto* object = std::get_if<platform::core::Object>(&value.value()))
        return std::static_pointer_cast<platform::ole::StdPicture>(object->ptr);
    return nullptr;
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int32_t whole(double v)
{
    return static_cast<int32_t>(roundHalfEven(v));
}

// The edge of each rail style 0..4.
constexpr std::array<UINT, 5> kRailEdges { EDGE_SUNKEN, EDGE_RAISED, BDR_SUNKENOUTER, BDR_RAISEDINNER, 0 };

// The bag's values: key, how the control takes the stored value, how it
// gives it, and the default.
struct BagRow {
    const char* key;
    // Null for Min, Max and Value, which the loader stores directly. Their setters check against
    // the limits in force, so loading a stored range of 20 to 30 over 0 to 10 would raise an error
    // at Min, and they could fire events during loading.
    std::function<void(ucSlider&, const Variant&)> read;
    std::function<Variant(const ucSlider&)> write;
    Variant defaultValue;
};

} // namespace

ucSlider::ucSlider(const ControlPlace& place)
    : UserControl(place)
{
    ScaleMode(vbPixels);
    AutoRedraw(true);
    // Calls the base class directly, because the slider's own setter would draw before the thumb
    // has its size.
    UserControl::BackColor(kButtonFace);
    thumb_.width = kThumbAlong;
    thumb_.height = kThumbAcross;
}

const PropertyTable& ucSlider::properties() const
{
    using P = PropertyRows<ucSlider>;
    static const PropertyTable table(UserControl::properties(),
        {
            P::value("Enabled", &ucSlider::Enabled, &ucSlider::Enabled),
            P::value("BackColor", &ucSlider::BackColor, &ucSlider::BackColor),
            P::value("Max", &ucSlider::Max, &ucSlider::Max),
            P::value("Min", &ucSlider::Min, &ucSlider::Min),
            P::value("Value", &ucSlider::Value, &ucSlider::Value),
            P::value("Orientation", &ucSlider::Orientation, &ucSlider::Orientation),
            P::value("RailStyle", &ucSlider::RailStyle, &ucSlider::RailStyle),
            P::value("ShowValueTip", &ucSlider::ShowValueTip, &ucSlider::ShowValueTip),
        });
    return table;
}

namespace {

// In the order the bag is read; it is written in kWriteOrder.
const std::vector<BagRow>& bagRows()
{
    using S = ucSlider;
    static const std::vector<BagRow> rows {
        { "BackColor",
            [](S& s, const Variant& v) { s.BackColor(static_cast<uint32_t>(platform::core::CLng(v))); },
            [](const S& s) { return Variant(static_cast<int32_t>(s.BackColor())); },
            Variant(static_cast<int32_t>(kButtonFace)) },
        { "MousePointer", [](S& s, const Variant& v) { s.MousePointer(platform::core::CInt(v)); },
            [](const S& s) { return Variant(s.MousePointer()); }, Variant(int16_t(0)) },
        { "MouseIcon", [](S& s, const Variant& v) { s.MouseIcon(pictureFrom(v)); },
            [](const S& s) { return pictureValue(s.MouseIcon()); }, kNoPicture },
        { "Enabled", [](S& s, const Variant& v) { s.Enabled(platform::core::CBool(v)); },
            [](const S& s) { return Variant(s.Enabled()); }, Variant(true) },
        { "Orientation", [](S& s, const Variant& v) { s.Orientation(platform::core::CLng(v)); },
            [](const S& s) { return Variant(s.Orientation()); }, Variant(int32_t(1)) },
        { "RailStyle", [](S& s, const Variant& v) { s.RailStyle(platform::core::CLng(v)); },
            [](const S& s) { return Variant(s.RailStyle()); }, Variant(int32_t(0)) },
        { "ShowValueTip", [](S& s, const Variant& v) { s.ShowValueTip(platform::core::CBool(v)); },
            [](const S& s) { return Variant(s.ShowValueTip()); }, Variant(true) },
        { "Min", nullptr, [](const S& s) { return Variant(s.Min()); }, Variant(int32_t(0)) },
        { "Max", nullptr, [](const S& s) { return Variant(s.Max()); }, Variant(int32_t(10)) },
        { "Value", nullptr, [](const S& s) { return Variant(s.Value()); }, Variant(int32_t(0)) },
        { "SliderImage", [](S& s, const Variant& v) { s.SliderImage(pictureFrom(v)); },
            [](const S& s) { return pictureValue(s.SliderImage()); }, kNoPicture },
        { "RailImage", [](S& s, const Variant& v) { s.RailImage(pictureFrom(v)); },
            [](const S& s) { return pictureValue(s.RailImage()); }, kNoPicture },
    };
    return rows;
}

// Each key here needs a row in bagRows, since the writer uses the row it finds without testing for
// a miss.
constexpr std::array<const char*, 12> kWriteOrder { "BackColor", "Enabled", "MouseIcon", "MousePointer",
    "SliderImage", "Orientation", "RailImage", "RailStyle", "ShowValueTip", "Min", "Max", "Value" };

} // namespace

// Assigns the fields directly, so a new control raises no events. The thumb comes last because its
// start depends on the orientation.
void ucSlider::UserControl_InitProperties()
{
    enabled_ = true;
    showValueTip_ = true;
    orientation_ = kVertical;
    railStyle_ = 0;
    min_ = 0;
    max_ = 10;
    value_ = 0;
    range_ = 10;
    lastValue_ = 0;
    placeThumbAtStart();
}

void ucSlider::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    for (const BagRow& row : bagRows()) {
        const Variant v = PropBag.ReadProperty(row.key, row.defaultValue);
        // Rows with a reader go through the setters, several of which resize and draw straight
        // away; the final resize below puts the layout right once all values are in.
        if (row.read)
            row.read(*this, v);
        else if (std::string_view(row.key) == "Min")
            min_ = platform::core::CLng(v);
        else if (std::string_view(row.key) == "Max")
            max_ = platform::core::CLng(v);
        else
            value_ = platform::core::CLng(v);
    }
    range_ = max_ - min_;
    // Makes the loaded value count as already announced, so setting the same value again raises no
    // Change.
    lastValue_ = value_;
    // An empty range would divide by zero. Both coordinates are worked out whatever the
    // orientation, and resize then corrects the one across the rail.
    if (range_ != 0) {
        thumb_.left = (pixelWidth() - thumb_.width) * (value_ - min_) / range_;
        thumb_.top
            = (pixelHeight() - thumb_.height) - (pixelHeight() - thumb_.height) * (value_ - min_) / range_;
    }
    resize();
}

void ucSlider::UserControl_WriteProperties(PropertyBag& PropBag)
{
    for (const char* key : kWriteOrder) {
        const auto row = std::find_if(bagRows().begin(), bagRows().end(),
            [&](const BagRow& r) { return std::string_view(r.key) == key; });
        // The default goes along with the value, and is the same one the loader passes to
        // ReadProperty.
        PropBag.WriteProperty(key, row->write(*this), row->defaultValue);
    }
}

void ucSlider::BackColor(uint32_t value)
{
    UserControl::BackColor(value);
    Draw();
}

void ucSlider::Max(int32_t value)
{
    // Equal ends are refused as well, so the range cannot become zero through this setter. The
    // error leaves before anything is stored.
    if (value <= min_)
        platform::core::raise(380);
    max_ = value;
    range_ = max_ - min_;
    // A value above the new end would stand where no thumb can show it.
    if (value_ > max_)
        Value(max_);
}

void ucSlider::Min(int32_t value)
{
    if (value >= max_)
        platform::core::raise(380);
    min_ = value;
    range_ = max_ - min_;
    // The value moves to the new lower end even if the old one still fits: with a value of 7 in 0
    // to 10, setting Min to 2 gives 2, with Change and ArrivedFirst.
    Value(value);
}

// A number outside the range is ignored without an error. One equal to the last announced value is
// stored but neither drawn nor announced.
void ucSlider::Value(int32_t value)
{
    if (value < min_ || value > max_)
        return;
    value_ = value;
    if (value == lastValue_)
        return;
    // During a drag valueFromThumb has already put the thumb in its place.
    if (!dragging_)
        placeThumbAlong();
    Draw();
    // Updated before the events, so a handler that sets the same value again returns early instead
    // of raising Change once more.
    lastValue_ = value;
    Change();
    if (value == max_)
        ArrivedLast();
    if (value == min_)
        ArrivedFirst();
}

void ucSlider::Orientation(int32_t value)
{
    orientation_ = value;
    // Resets both coordinates for the new direction; resize then moves the thumb along the rail to
    // the current value.
    placeThumbAtStart();
    resize();
}

void ucSlider::RailStyle(int32_t value)
{
    railStyle_ = value;
    resize();
}

void ucSlider::SliderImage(platform::ole::Picture picture)
{
    // An object without a real picture is stored as null, so sizing and drawing need only test the
    // pointer.
    thumb_.picture = platform::ole::hasPicture(picture) ? std::move(picture) : nullptr;
    if (thumb_.picture) {
        thumb_.width = thumb_.picture->pixelWidth();
        thumb_.height = thumb_.picture->pixelHeight();
    }
    resize();
}

void ucSlider::RailImage(platform::ole::Picture picture)
{
    rail_.picture = platform::ole::hasPicture(picture) ? std::move(picture) : nullptr;
    rail_.width = rail_.picture ? rail_.picture->pixelWidth() : 0;
    rail_.height = rail_.picture ? rail_.picture->pixelHeight() : 0;
    resize();
}

// A vertical slider has its lowest value at the bottom, so its thumb starts there and not at zero.
void ucSlider::placeThumbAtStart()
{
    thumb_.left = 0;
    thumb_.top = orientation_ == kHorizontal ? 0 : pixelHeight() - thumb_.height;
}

// The distance the thumb can travel: a control 200 pixels high with a 20 pixel thumb has a track
// of 180. It is negative when the thumb is longer than the control.
double ucSlider::track() const
{
    return orientation_ == kHorizontal ? pixelWidth() - thumb_.width : pixelHeight() - thumb_.height;
}

void ucSlider::placeThumbAlong()
{
    if (range_ == 0)
        return;
    // The product starts with a double, so no fraction is lost to integer division. Value 3 in 0
    // to 10 on a track of 180 gives 54, and a vertical thumb is then placed at 180 - 54 = 126.
    const double along = track() * (value_ - min_) / range_;
    if (orientation_ == kHorizontal)
        thumb_.left = along;
    else if (orientation_ == kVertical)
        thumb_.top = track() - along;
}

// Both conditions are needed: the picture style without a picture is sized like a plain rail, and
// Draw then shows no rail.
bool ucSlider::pictureRail() const
{
    return railStyle_ == kPictureRail && rail_.picture;
}

void ucSlider::UserControl_Resize()
{
    resize();
}

// Sets the size first, then the thumb across and along the rail, then the rail rectangle, and
// draws at the end. The thumb has to wait for the size because track() reads the control's current
// pixel dimensions.
void ucSlider::resize()
{
    // The size set here resizes the control again; that pass finds it.
    if (resizing_)
        return;
    resizing_ = true;
    int32_t w = pixelWidth();
    int32_t h = pixelHeight();
    const bool horizontal = orientation_ == kHorizontal;
    if (pictureRail()) {
        if (horizontal) {
            // The four extra pixels leave two at each end, matching the offset of 2 at which Draw
            // places the picture.
            w = whole(rail_.width) + 4;
            h = whole(std::max(rail_.height, thumb_.height));
        } else {
            h = whole(rail_.height) + 4;
            w = whole(std::max(rail_.width, thumb_.width));
        }
    } else if (horizontal) {
        // A plain slider keeps the length it was given unless that is zero; its thickness always
        // follows the thumb.
        w = w == 0 ? whole(thumb_.width) : w;
        h = whole(thumb_.height);
    } else {
        h = h == 0 ? whole(thumb_.height) : h;
        w = whole(thumb_.width);
    }
    setPixelGeometry(pixelLeft(), pixelTop(), w, h);
    resizing_ = false;

    if (horizontal) {
        // Centres the thumb across a thicker rail picture: a rail 30 high and a thumb 20 high give
        // a top of 5.
        thumb_.top
            = pictureRail() && rail_.height > thumb_.height ? whole(rail_.height - thumb_.height) / 2 : 0;
    } else {
        thumb_.left = pictureRail() && rail_.width > thumb_.width ? whole(rail_.width - thumb_.width) / 2 : 0;
    }
    placeThumbAlong();

    const int32_t tw = whole(thumb_.width);
    const int32_t th = whole(thumb_.height);
    if (horizontal) {
        // The rail is four pixels thick and centred on the thumb, running two pixels past the
        // thumb's middle at either end. With the standard 12 by 20 thumb, a horizontal rail spans
        // rows 8 to 12 and columns 4 to w - 4.
        railRect_.top = (th - 4) / 2;
        railRect_.bottom = railRect_.top + 4;
        railRect_.left = tw / 2 - 2;
        railRect_.right = w + railRect_.left - tw + 4;
    } else {
        railRect_.left = (tw - 4) / 2;
        railRect_.right = railRect_.left + 4;
        railRect_.top = th / 2 - 2;
        railRect_.bottom = h + railRect_.top - th + 4;
    }
    Draw();
}

// Repaints everything, rail first so that the thumb lies over it. A rail style that is neither 99
// nor 0 to 4 draws no rail.
void ucSlider::Draw()
{
    Cls();
    const HDC dc = hDC();
    if (railStyle_ == kPictureRail) {
        if (rail_.picture) {
            const bool horizontal = orientation_ == kHorizontal;
            const double x = horizontal ? 2 : (pixelWidth() - whole(rail_.width)) / 2;
            const double y = horizontal ? (pixelHeight() - whole(rail_.height)) / 2 : 2;
            PaintPicture(rail_.picture, x, y);
        }
    } else if (railStyle_ >= 0 && railStyle_ < static_cast<int32_t>(kRailEdges.size())) {
        // DrawEdge takes a writable rectangle; the copy keeps railRect_ as resize left it.
        RECT rail = railRect_;
        DrawEdge(dc, &rail, kRailEdges[static_cast<size_t>(railStyle_)], BF_RECT);
    }
    if (thumb_.picture) {
        PaintPicture(thumb_.picture, thumb_.left, thumb_.top);
    } else {
        thumbRect_ = { whole(thumb_.left), whole(thumb_.top), whole(thumb_.left + thumb_.width),
            whole(thumb_.top + thumb_.height) };
        RECT inside { thumbRect_.left, thumbRect_.top, thumbRect_.right - 1, thumbRect_.bottom - 1 };
        // FillRect uses the brush without selecting it into the DC, so it can be freed at the end
        // of this block.
        const UniqueGdiObject brush(CreateSolidBrush(ControlPainting::rgbOf(kButtonFace)));
        FillRect(dc, &inside, static_cast<HBRUSH>(brush.get()));
        RECT edge = thumbRect_;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    }
    // The value tip shows nothing (its routine is left empty).
    Refresh();
}

// Turns the thumb's place into a value and also moves the thumb onto that value's exact spot. On a
// vertical track of 180 with a range of 0 to 10, a top of 100 is position 80, which rounds to 4,
// and the thumb snaps to a top of 108.
int32_t ucSlider::valueFromThumb()
{
    const double length = track();
    // A thumb as long as the control has no track: the value stays.
    if (length <= 0 || range_ == 0 || (orientation_ != kHorizontal && orientation_ != kVertical))
        return value_;
    const double position = orientation_ == kHorizontal ? thumb_.left : length - thumb_.top;
    const int32_t value = whole(position / length * range_ + min_);
    const double along = length * (value - min_) / range_;
    if (orientation_ == kHorizontal)
        thumb_.left = along;
    else
        thumb_.top = length - along;
    return value;
}

void ucSlider::dragTo(float x, float y)
{
    // The upper bound is kept at zero or more, because std::clamp requires it not to lie below the
    // lower one.
    if (orientation_ == kHorizontal)
        thumb_.left = std::clamp<double>(x - grabX_, 0, std::max(0.0, track()));
    else
        thumb_.top = std::clamp<double>(y - grabY_, 0, std::max(0.0, track()));
    Value(valueFromThumb());
    // Value returns without drawing when the number is unchanged, yet the thumb may have moved and
    // snapped back, so it is drawn here in any case.
    Draw();
}

void ucSlider::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    if (Button != kLeft || !enabled_)
        return;
    // Set before dragTo, so that Value already leaves the thumb's position to valueFromThumb.
    dragging_ = true;
    const bool onThumb = X >= thumb_.left && X < thumb_.left + thumb_.width && Y >= thumb_.top
        && Y < thumb_.top + thumb_.height;
    if (onThumb) {
        // Remembers where the thumb was gripped, so it does not jump under the pointer when the
        // drag starts.
        grabX_ = static_cast<float>(X - thumb_.left);
        grabY_ = static_cast<float>(Y - thumb_.top);
    } else {
        // A press beside the thumb grips it at its middle, and dragTo centres it on the pointer at
        // once, as far as the track allows.
        grabX_ = static_cast<float>(whole(thumb_.width) / 2);
        grabY_ = static_cast<float>(whole(thumb_.height) / 2);
        dragTo(X, Y);
    }
    int16_t shift = Shift;
    MouseDown(shift);
}

void ucSlider::UserControl_MouseMove(int16_t, int16_t, float X, float Y)
{
    if (dragging_)
        dragTo(X, Y);
}

void ucSlider::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    // Releasing the left button outside the control raises no Click, though a drag still ends with
    // MouseUp.
    if (Button == kLeft && X >= 0 && X < pixelWidth() && Y >= 0 && Y < pixelHeight())
        Click();
    if (dragging_) {
        int16_t shift = Shift;
        MouseUp(shift);
    }
    dragging_ = false;
}
