/*
 * Divides a control between one or two contained controls with a movable bar. The position
 * barPos_, the bar width and the orientation are the shared state. Setters, dragging and loading
 * change them and then call ArrangePanes, which moves the bar, redraws its grip and fits the panes
 * around it. Positions are in twips and may hold fractions until they are rounded.
 */
#include "app/controls/common/MVSplitter.h"

#include "platform/core/Convert.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

using namespace platform::forms;
using platform::core::resumeNext;
using platform::core::roundHalfEven;
using platform::core::Variant;

namespace {
constexpr uint32_t kSplitterBarColor = 0x404040;
constexpr uint32_t kSplitterGripDots = 0x408080;
constexpr uint32_t kSplitterGripCentres = 0x404040;
constexpr uint32_t kSplitterGripOutline = 0x405040;
// Room kept before and after the bar.
constexpr int32_t kBarMargin = 120;
// Each pane reaches this far under the bar.
constexpr double kPaneUnderBar = 15;
// 15 twips are one pixel at 96 dots per inch.
constexpr int32_t kDragSnap = 15;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t nearestTwip(double value)
{
    return static_cast<int32_t>(roundHalfEven(value));
}
} // namespace

MVSplitter::MVSplitter(const ControlPlace& place)
    : UserControl(place)
    , picSplitter(&constituent<PictureBox>("picSplitter"))
{
    picSplitter->BorderStyle(0);
    picSplitter->AutoRedraw(true);
    UserControl::BackColor(kSplitterBarColor);
    picSplitter->BackColor(kSplitterBarColor);
    picSplitter->MouseMove = [this](int16_t button, int16_t, float x, float y) { drag(button, x, y); };
    setPixelGeometry(0, 0, 320, 240);
}

const PropertyTable& MVSplitter::properties() const
{
    using P = PropertyRows<MVSplitter>;
    static const PropertyTable table(UserControl::properties(),
        {
            P::value("ObjDirection", &MVSplitter::ObjDirection, &MVSplitter::ObjDirection),
            P::value("BackColor", &MVSplitter::BackColor, &MVSplitter::BackColor),
            P::value("Orientation", &MVSplitter::Orientation, &MVSplitter::Orientation),
            P::value("SplitterWidth", &MVSplitter::SplitterWidth, &MVSplitter::SplitterWidth),
            P::value("SplitterPos", &MVSplitter::SplitterPos, &MVSplitter::SplitterPos),
        });
    return table;
}

void MVSplitter::UserControl_InitProperties()
{
    // Must precede Orientation(), which already arranges the bar and panes with this width.
    splitterWidth_ = 75;
    Orientation(1);
    barPos_ = ScaleWidth() / 2;
    ArrangePanes();
}

// The settings a host keeps, in the order they are written and read. The
// position's default is the middle of the control.
struct MVSplitter::BagRow {
    const char* key;
    // Takes the splitter because a default can depend on its present state, as the middle position
    // does on size and orientation.
    Variant (*defaultOf)(const MVSplitter&);
    Variant (*get)(const MVSplitter&);
    void (*read)(MVSplitter&, const Variant&);
};

std::span<const MVSplitter::BagRow> MVSplitter::bagRows()
{
    using platform::core::CDbl;
    using platform::core::CInt;
    using platform::core::CLng;
    // The order of the rows matters. Reading Orientation goes through the setter, which moves the
    // bar to the middle, so SplitterPos has to come later or the stored position would be lost.
    static const BagRow rows[] = {
        { "SplitterWidth", [](const MVSplitter&) { return Variant(int32_t(75)); },
            [](const MVSplitter& s) { return Variant(s.splitterWidth_); },
            [](MVSplitter& s, const Variant& v) { s.splitterWidth_ = CLng(v); } },
        { "Orientation", [](const MVSplitter&) { return Variant(int32_t(1)); },
            [](const MVSplitter& s) { return Variant(s.orientation_); },
            [](MVSplitter& s, const Variant& v) { s.Orientation(CLng(v)); } },
        { "ObjDirection", [](const MVSplitter&) { return Variant(int16_t(0)); },
            [](const MVSplitter& s) { return Variant(s.objDirection_); },
            [](MVSplitter& s, const Variant& v) { s.objDirection_ = CInt(v); } },
        // As stored, without the limits of the let.
        { "SplitterPos", [](const MVSplitter& s) { return Variant(static_cast<float>(s.travel() / 2)); },
            [](const MVSplitter& s) { return Variant(static_cast<float>(s.barPos_)); },
            [](MVSplitter& s, const Variant& v) { s.barPos_ = CDbl(v); } },
    };
    return rows;
}

void MVSplitter::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // Each default is worked out only when its row is reached, so the position's default already
    // follows the orientation just read.
    for (const BagRow& row : bagRows())
        row.read(*this, PropBag.ReadProperty(row.key, row.defaultOf(*this)));
    ArrangePanes();
}

void MVSplitter::UserControl_WriteProperties(PropertyBag& PropBag)
{
    for (const BagRow& row : bagRows())
        PropBag.WriteProperty(row.key, row.get(*this), row.defaultOf(*this));
}

void MVSplitter::UserControl_Resize()
{
    ArrangePanes();
}

void MVSplitter::ObjDirection(int16_t value)
{
    objDirection_ = value;
}

void MVSplitter::BackColor(uint32_t value)
{
    UserControl::BackColor(value);
    picSplitter->BackColor(value);
    // The colour clears the bar; the grip belongs on it.
    resumeNext([&] { drawGrip(); });
}

// Puts the bar back in the middle even if the value is the same as before: with a travel of 4800
// it goes to 2400. That is why SplitterPos is reported as changed too.
void MVSplitter::Orientation(int32_t value)
{
    orientation_ = value;
    barPos_ = travel() / 2;
    picSplitter->MousePointer(vertical() ? vbSizeWE : vbSizeNS);
    ArrangePanes();
    PropertyChanged("Orientation");
    PropertyChanged("SplitterPos");
}

void MVSplitter::SplitterWidth(int32_t value)
{
    splitterWidth_ = value;
    ArrangePanes();
    PropertyChanged("SplitterWidth");
}

int32_t MVSplitter::SplitterPos() const
{
    return nearestTwip(barPos_);
}

void MVSplitter::SplitterPos(int32_t value)
{
    barPos_ = limited(value);
    ArrangePanes();
    PropertyChanged("SplitterPos");
}

double MVSplitter::travel() const
{
    return vertical() ? ScaleWidth() : ScaleHeight();
}

// Keeps the margin free on both sides and allows for the bar's own width. With a travel of 4800
// and a width of 75 the far limit is 4800 - 75 - 120 = 4605, so 5000 becomes 4605 and 50 becomes
// 120.
int32_t MVSplitter::limited(double position) const
{
    if (position < kBarMargin)
        return kBarMargin;
    const double far = travel() - splitterWidth_ - kBarMargin;
    return position > far ? nearestTwip(far) : nearestTwip(position);
}

void MVSplitter::drag(int16_t button, float x, float y)
{
    if (button != vbLeftButton)
        return;
    // X and Y are from the bar as it shows, on its whole pixel.
    const double shown = vertical() ? picSplitter->Left() + x : picSplitter->Top() + y;
    // Taking off half the width centres the bar on the pointer. For a vertical bar at 2400 with x
    // = 60 and width 75, 2422.5 rounds to 2422 and snaps down to 2415.
    int32_t p = nearestTwip(shown - splitterWidth_ / 2.0);
    p = p / kDragSnap * kDragSnap;
    // Limiting comes after snapping, so the margins hold even where they are not on a snap step.
    p = limited(p);
    int32_t& last = vertical() ? lastDragVertical_ : lastDragHorizontal_;
    // Mouse moves within one snap step end here, without a notification or a new layout. Each
    // direction remembers its own last position.
    if (p == last)
        return;
    last = p;
    barPos_ = p;
    PropertyChanged("SplitterPos");
    ArrangePanes();
}

// Every step catches its own errors, so a bar that cannot be moved or drawn does not keep the
// panes from being placed.
void MVSplitter::ArrangePanes()
{
    resumeNext([&] {
        if (vertical())
            picSplitter->Move(barPos_, 0, splitterWidth_, ScaleHeight());
        else
            picSplitter->Move(0, barPos_, ScaleWidth(), splitterWidth_);
    });
    resumeNext([&] { drawGrip(); });
    placePanes();
}

void MVSplitter::drawGrip()
{
    PictureBox& bar = *picSplitter;
    bar.AutoRedraw(true);
    bar.Cls();
    const bool v = vertical();
    // The grip is laid out in distances along and across the bar, and the two helpers swap the
    // axes. For a bar 4800 long, c is 2400, the dots lie from 2100 to 2700 and the outline spans
    // 2050 to 2750.
    const double c = (v ? bar.Height() : bar.Width()) / 2;
    const double m = splitterWidth_ / 2.0;
    const double along[] = { c, c - 100, c - 200, c - 300, c + 100, c + 200, c + 300 };
    auto dot = [&](double a, double acrossAt, uint32_t color) {
        if (v)
            bar.PSet(acrossAt, a, color);
        else
            bar.PSet(a, acrossAt, color);
    };
    bar.DrawWidth(3);
    for (double a : along)
        dot(a, m, kSplitterGripDots);
    // The fine centres must follow the wide dots, which would otherwise cover them.
    bar.DrawWidth(1);
    // On a vertical bar the first two centres, at c and c - 100, sit 5 and 2 twips off the middle
    // line; the rest are on it.
    for (size_t i = 0; i < std::size(along); ++i)
        dot(along[i], v && i == 0 ? m + 5 : v && i == 1 ? m + 2 : m, kSplitterGripCentres);
    auto line = [&](double a1, double x1, double a2, double x2) {
        if (v)
            bar.Line(x1, a1, x2, a2, kSplitterGripOutline);
        else
            bar.Line(a1, x1, a2, x2, kSplitterGripOutline);
    };
    line(c + 350, 15, c - 350, 15);
    line(c + 350, 127, c - 350, 127);
    line(c + 350, 15, c + 350, 127);
    line(c - 350, 15, c - 350, 127);
    bar.Refresh();
}

void MVSplitter::placePanes()
{
    std::vector<Control*> panes;
    // With no panes, more than two, or an error while listing them, nothing is moved.
    if (!resumeNext([&] { panes = ContainedControls(); }) || (panes.size() != 1 && panes.size() != 2))
        return;
    const bool v = vertical();
    const double w = ScaleWidth(), h = ScaleHeight();
    const double bar = barPos_;
    Control* first = panes[0];
    Control* second = panes.size() == 2 ? panes[1] : nullptr;
    if (second) {
        const bool namedFirst = first->Name() == sName1;
        // The named pane goes left of a vertical bar and below a horizontal one.
        if (v != namedFirst)
            std::swap(first, second);
    }
    resumeNext([&] {
        if (v)
            first->Move(0, 0, bar + kPaneUnderBar, h);
        else
            first->Move(0, 0, w, bar + kPaneUnderBar);
    });
    if (!second)
        return;
    // The second pane starts under the bar's far edge. With the bar at 2400, a width of 75 and a
    // control 4800 wide, the first pane is 2415 wide and the second starts at 2460 with a width of
    // 2340.
    const int32_t p2 = nearestTwip(bar + splitterWidth_ - kPaneUnderBar);
    resumeNext([&] {
        // Without room beyond the bar the size would be zero or negative, so the second pane keeps
        // its old place.
        if (v && w - p2 > 0)
            second->Move(p2, 0, w - p2, h);
        else if (!v && h - p2 > 0)
            second->Move(0, p2, w, h - p2);
    });
}
