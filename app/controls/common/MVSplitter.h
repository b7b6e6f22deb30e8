#pragma once

#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"

#include <cstdint>
#include <span>
#include <string>

// The splitter bar: a container of one or two panes (the controls its host
// placed inside it) and the bar picSplitter between them, which the user
// drags with the left button. A vertical bar divides left from right, a
// horizontal one top from bottom; each pane reaches 15 twips under the
// bar. Lengths are twips.
class MVSplitter : public platform::forms::UserControl {
public:
    explicit MVSplitter(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "MVSplitter"; }

    // Kept for the host; the layout never reads it.
    int16_t ObjDirection() const { return objDirection_; }
    void ObjDirection(int16_t value);
    uint32_t BackColor() const { return picSplitter->BackColor(); }
    void BackColor(uint32_t value);
    // 0 horizontal, any other value vertical. Every let puts the bar's
    // leading edge at the middle.
    int32_t Orientation() const { return orientation_; }
    void Orientation(int32_t value);
    int32_t SplitterWidth() const { return splitterWidth_; }
    void SplitterWidth(int32_t value);
    // The bar's left edge (vertical) or top edge (horizontal). A let keeps
    // 120 twips before the bar and after it, and does not snap.
    int32_t SplitterPos() const;
    void SplitterPos(int32_t value);

    // The pane on the left of a vertical bar, at the bottom of a
    // horizontal one, by name; when it names neither pane, entry 1 is on
    // the left and entry 0 at the top.
    std::string sName1;
    // Held for the host.
    std::string sName2;

    const platform::forms::PropertyTable& properties() const override;

    platform::forms::PictureBox* const picSplitter;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;

private:
    struct BagRow;
    static std::span<const BagRow> bagRows();
    bool vertical() const { return orientation_ != 0; }
    // The control's length along the bar's axis of movement.
    double travel() const;
    // Keeps the far side's 120 twips after the near side's.
    int32_t limited(double position) const;
    void ArrangePanes();
    void drawGrip();
    void placePanes();
    void drag(int16_t button, float x, float y);

    // The bar's left edge (vertical) or top edge (horizontal), in twips as
    // set: the bar itself shows it on the nearest whole pixel.
    double barPos_ = 0;
    int32_t orientation_ = 1;
    int32_t splitterWidth_ = 75;
    int16_t objDirection_ = 0;
    int32_t lastDragVertical_ = 0;
    int32_t lastDragHorizontal_ = 0;
};
