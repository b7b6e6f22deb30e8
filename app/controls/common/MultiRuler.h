#pragma once

#include "platform/forms/Menu.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"

#include <cstdint>
#include <span>
#include <string>

// The measuring strip: a scale in centimetres (570 twips), inches, hundreds
// of pixels or thousands of twips on Picture2, horizontal (ticks rising from
// the bottom) or vertical (ticks reaching in from the right), a cursor
// marker, a unit menu on a right-click and one of the edges of ModRuler.
// Lengths are twips.
class MultiRuler : public platform::forms::UserControl {
public:
    explicit MultiRuler(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "MultiRuler"; }

    // 0 centimetres, 1 inches, 2 pixels, 3 twips; another value is kept
    // and leaves the unit length as it was.
    int32_t RulerMode() const { return rulerMode_; }
    void RulerMode(int32_t value);
    // 0 horizontal, any other value vertical. Every let exchanges the
    // control's width and height, the same value too.
    int32_t Orientation() const { return orientation_; }
    void Orientation(int32_t value);
    // The edge styles of ModRuler, 0 to 6.
    int32_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int32_t value);
    uint32_t BackColor() const { return Picture2->BackColor(); }
    void BackColor(uint32_t value);
    uint32_t ForeColor() const { return Picture2->ForeColor(); }
    void ForeColor(uint32_t value);
    // Moves the cursor marker to x, taking the previous one away.
    void MouseMoved(float x);

    // A mouse button went down on the scale (X and Y in its twips).
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseDown;

    // The length of one numbered division in twips.
    int32_t unitLength() const { return unitLength_; }
    const platform::forms::PropertyTable& properties() const override;

    platform::forms::PictureBox* const Picture2;
    platform::forms::Menu mnuMenu;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Show() override;

private:
    struct BagRow;
    static std::span<const BagRow> bagRows();
    void DrawScale();
    // Clears Picture2, which takes the marker with it.
    void clearScale();
    void markerLine(float at);

    int32_t unitLength_ = 570;
    int32_t rulerMode_ = 0;
    int32_t orientation_ = 0;
    int32_t borderStyle_ = 0;
    float marker_ = 0;
    // A marker at 0 or before the scale is taken away as well as any other.
    bool markerShown_ = false;
};
