/*
 * Draws a measuring scale on Picture2 and moves an inverted cursor line across it. The setters
 * store their value and lead to DrawScale, which works the scale out again from the unit length,
 * the orientation and the present size of the picture. The unit menu and the property bag use the
 * same setters, except that the bag's colours go to the picture directly. The marker is known only
 * through marker_ and markerShown_, so code that wipes the picture has to reset both.
 */
#include "app/controls/common/MultiRuler.h"

#include "app/controls/common/ModRuler.h"
#include "platform/core/Convert.h"
#include "platform/core/Variant.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/GdiTypes.h"

#include <cmath>

using namespace platform::forms;

namespace {
constexpr int32_t kRulerNewWidth = 5220;
constexpr int32_t kRulerNewHeight = 315;
} // namespace

// The settings a host keeps, in the order they are written and read; the
// colours go straight to Picture2, without a redraw.
struct MultiRuler::BagRow {
    const char* key;
    int32_t defaultValue;
    int32_t (*get)(const MultiRuler&);
    void (*read)(MultiRuler&, int32_t);
};

std::span<const MultiRuler::BagRow> MultiRuler::bagRows()
{
    static const BagRow rows[] = {
        { "Orientation", 0, [](const MultiRuler& r) { return r.orientation_; },
            [](MultiRuler& r, int32_t v) { r.Orientation(v); } },
        { "BorderStyle", 2, [](const MultiRuler& r) { return r.borderStyle_; },
            [](MultiRuler& r, int32_t v) { r.BorderStyle(v); } },
        { "RulerMode", 0, [](const MultiRuler& r) { return r.rulerMode_; },
            [](MultiRuler& r, int32_t v) { r.RulerMode(v); } },
        { "BackColor", static_cast<int32_t>(0x80000018),
            [](const MultiRuler& r) { return static_cast<int32_t>(r.Picture2->BackColor()); },
            [](MultiRuler& r, int32_t v) { r.Picture2->BackColor(static_cast<uint32_t>(v)); } },
        { "ForeColor", static_cast<int32_t>(0x80000012),
            [](const MultiRuler& r) { return static_cast<int32_t>(r.Picture2->ForeColor()); },
            [](MultiRuler& r, int32_t v) { r.Picture2->ForeColor(static_cast<uint32_t>(v)); } },
    };
    return rows;
}

MultiRuler::MultiRuler(const ControlPlace& place)
    : UserControl(place)
    , Picture2(&constituent<PictureBox>("Picture2"))
    , mnuMenu("mnuMenu")
{
    Picture2->BorderStyle(0);
    Picture2->AutoRedraw(true);
    Picture2->BackColor(0xFFFFFF);
    mnuMenu.addArray("mnuMode", { "Zentimeter", "Inch", "Pixel", "Twip" });
    // The check mark is worked out on the click and not when the mode changes, so a mode set by
    // the host or the bag shows too. A mode that matches no index leaves the items unchecked.
    mnuMenu.Click = [this](int16_t) {
        for (const auto& item : mnuMenu.items())
            item->Checked(item->Index() == rulerMode_);
    };
    // The index is passed on as the mode, so the names above must stay in the order of the cases
    // in RulerMode.
    for (const auto& item : mnuMenu.items())
        item->Click = [this](int16_t index) { RulerMode(index); };
    // The arguments arrive here by value, so a change that a handler makes to them ends with these
    // copies.
    Picture2->MouseDown
        = [this](int16_t button, int16_t shift, float x, float y) { MouseDown(button, shift, x, y); };
    Picture2->MouseUp = [this](int16_t button, int16_t, float, float) {
        if (button == vbRightButton)
            PopupMenu(mnuMenu);
    };
    Move(0, 0, kRulerNewWidth, kRulerNewHeight);
}

const PropertyTable& MultiRuler::properties() const
{
    using P = PropertyRows<MultiRuler>;
    static const PropertyTable table(UserControl::properties(),
        {
            P::value("RulerMode", &MultiRuler::RulerMode, &MultiRuler::RulerMode),
            P::value("Orientation", &MultiRuler::Orientation, &MultiRuler::Orientation),
            P::value("BorderStyle", &MultiRuler::BorderStyle, &MultiRuler::BorderStyle),
            P::value("BackColor", &MultiRuler::BackColor, &MultiRuler::BackColor),
            P::value("ForeColor", &MultiRuler::ForeColor, &MultiRuler::ForeColor),
        });
    return table;
}

void MultiRuler::UserControl_InitProperties()
{
    orientation_ = 0;
}

void MultiRuler::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    for (const BagRow& row : bagRows())
        row.read(*this, platform::core::CLng(PropBag.ReadProperty(row.key, row.defaultValue)));
}

void MultiRuler::UserControl_WriteProperties(PropertyBag& PropBag)
{
    // Uses the default that reading uses; with two different ones, a setting missing from the bag
    // would come back changed.
    for (const BagRow& row : bagRows())
        PropBag.WriteProperty(row.key, row.get(*this), row.defaultValue);
}

void MultiRuler::RulerMode(int32_t value)
{
    rulerMode_ = value;
    switch (value) {
    case 0:
        unitLength_ = 570;
        break;
    case 1:
        unitLength_ = 1440;
        break;
    case 2:
        // With 15 twips to a pixel, 100 pixels make a division of 1500 twips.
        unitLength_ = static_cast<int32_t>(platform::core::roundHalfEven(100 * Screen().TwipsPerPixelX()));
        break;
    case 3:
        unitLength_ = 1000;
        break;
    default:
        break;
    }
    clearScale();
    DrawScale();
    PropertyChanged("RulerMode");
}

void MultiRuler::Orientation(int32_t value)
{
    // Stored before the Move below, so that a resize it causes already draws along the new axis.
    orientation_ = value;
    Cls();
    clearScale();
    // Both sizes are read before Move changes them: 5220 by 315 becomes 315 by 5220.
    const double width = platform::core::roundHalfEven(Width());
    const double height = platform::core::roundHalfEven(Height());
    Move(Left(), Top(), height, width);
    DrawScale();
    PropertyChanged("Orientation");
}

void MultiRuler::BorderStyle(int32_t value)
{
    borderStyle_ = value;
    clearScale();
    // The edge takes its room from the client area of Picture2, so the scale is drawn only
    // afterwards, to the size that is left.
    ModRuler::SetEdgeBorder(Picture2->hWnd(), value);
    DrawScale();
    PropertyChanged("BorderStyle");
}

void MultiRuler::BackColor(uint32_t value)
{
    Picture2->BackColor(value);
    // The old marker is taken as gone with the old background. Left as shown, it would make the
    // next MouseMoved invert a line that is no longer there.
    marker_ = 0;
    markerShown_ = false;
    PropertyChanged("BackColor");
    DrawScale();
}

void MultiRuler::ForeColor(uint32_t value)
{
    Picture2->ForeColor(value);
    PropertyChanged("ForeColor");
    DrawScale();
}

// Picture2 is sized before the drawing because DrawScale measures the picture, not the control.
void MultiRuler::UserControl_Resize()
{
    // Its own scale: Width and Height are in the container's, which may be
    // pixels (the canvas's rulers).
    Picture2->Move(0, 0, ScaleWidth(), ScaleHeight());
    Cls();
    clearScale();
    DrawScale();
}

// Draws afresh, which also brings in colours that were read from the bag without a redraw.
void MultiRuler::UserControl_Show()
{
    clearScale();
    DrawScale();
}

// The marker state is reset together with the picture, since MouseMoved removes a marker by
// inverting it once more and would otherwise add a stray line.
void MultiRuler::clearScale()
{
    Picture2->Cls();
    marker_ = 0;
    markerShown_ = false;
}

// Walks along the scale in tenths of a unit, in groups of ten ticks: four short, one half-length,
// four short, then a full one with its number. It does not clear first; callers that need an empty
// picture call clearScale before it.
void MultiRuler::DrawScale()
{
    PictureBox& box = *Picture2;
    box.DrawWidth(1);
    box.DrawMode(platform::gdi::R2_COPYPEN);
    const auto w = static_cast<float>(box.ScaleWidth());
    const auto h = static_cast<float>(box.ScaleHeight());
    const float unit = static_cast<float>(unitLength_);
    const float step = unit / 10;
    const bool horizontal = orientation_ == 0;
    const float length = horizontal ? w : h;
    const float across = horizontal ? h : w;
    // Ticks from the far side: the bottom edge, or the right one.
    auto tick = [&](float p, float from) {
        if (horizontal)
            box.Line(p, from, p, across);
        else
            box.Line(from, p, across, p);
    };
    // The first tick lies one step in, so 0 gets none: 570 twips to the unit puts it at 57. The
    // loop also asks for a positive step, as p would otherwise never reach the end.
    float p = step;
    // A started group runs to its tenth tick, past the end too.
    while (step > 0 && p < length) {
        for (int i = 1; i <= 10; ++i) {
            if (i == 10) {
                tick(p, 0);
                // At the tenth tick of 57 twips p is 570, and 570 / 570 prints 1. Whole steps such
                // as 57, 144 or 100 add up exactly in a float; a sum just short of a multiple
                // would print one less.
                const std::string number = std::to_string(static_cast<int64_t>(std::floor(p / unit)));
                box.CurrentX(horizontal ? p : 0);
                box.CurrentY(horizontal ? 0 : p);
                box.Print(horizontal ? " " + number : number);
            } else {
                // On a strip 300 across, the fifth tick runs from 150 to 300 and the short ones
                // from 262.5 to 300.
                tick(p, across - (i == 5 ? 0.5f : 0.125f) * across);
            }
            p += step;
        }
    }
    box.Refresh();
}

// The position runs along the scale, so it is an x on a horizontal ruler and a y on a vertical
// one.
void MultiRuler::markerLine(float at)
{
    if (orientation_ == 0)
        Picture2->Line(at, 0, at, Picture2->ScaleHeight());
    else
        Picture2->Line(0, at, Picture2->ScaleWidth(), at);
}

// R2_NOT inverts the pixels, so a second pass over the same line restores what was under it. When
// the position has not changed, the first line removes the marker and the second puts it back, and
// it stays visible.
void MultiRuler::MouseMoved(float x)
{
    Picture2->DrawMode(platform::gdi::R2_NOT);
    markerLine(x);
    if (markerShown_)
        markerLine(marker_);
    marker_ = x;
    markerShown_ = true;
    // DrawMode stays with the picture, so the normal pen is restored for later drawing.
    Picture2->DrawMode(platform::gdi::R2_COPYPEN);
    Picture2->Refresh();
}
