#pragma once

#include "app/controls/button/Button.h"
#include "app/profiles/ProfilePanel.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Sets a property of a profile button only when it changes: every set
// repaints the button, and a panel of many buttons sets most of them to what
// they hold.
template <class T, class V> void letIfChanged(Button& button, T ButtonProps::*field, V&& value)
{
    if (!(button.Props().*field == value))
        button.Let(field, std::forward<V>(value));
}

class FrmCapsilo;
class FrmPics;
class MakroState;

// The main window's profile panel: the profile buttons MButton (element 0 is
// the invisible template) and the group headers LGroup (element 0 always
// there) on the picture box PMakros, which scrolls inside Frame_Makros with
// the bar VScroll1. Positions are twips, computed in 32 bits.
class MainProfilePanel final : public ProfilePanel {
public:
    MainProfilePanel(FrmCapsilo& form, const MakroState& state, FrmPics& pictures);

    long MButtonCount() const override;
    void UnloadMakroButtons() override;
    // A source or target code without an icon raises 340; the button made so
    // far stays.
    void Create_Makro_Button(const MakroButtonArgs& args) override;
    void SetFirstGroupCaption(const std::string& caption) override;
    void AddGroupLabel(const std::string& caption) override;
    void Redraw_Makro_Buttons() override;
    // Every statement that fails is skipped.
    void Arrange_Makros() override;
    // Kept to the timer's 1 to 65535 ms.
    void SetCaptureDelayInterval(int32_t milliseconds) override;
    // Between the two, the profile buttons that are made keep their paints
    // back and paint once at the release: the start makes, arranges and
    // colours them before they show.
    void holdNewButtonPaints();
    void releaseButtonPaints();

    // The bar's value, dragged or stepped, as the top of PMakros.
    void VScroll1_Scroll();
    // Twips of panel per step of VScroll1: the bar holds 16-bit values, a
    // panel of many rows runs further.
    int32_t ScrollUnit() const { return scrollUnit_; }

private:
    // How far PMakros runs above the frame's top at most (0 or negative).
    int32_t scrollRange() const;
    void showScrollRange(int32_t range);
    void connectGroupLabel(int16_t index);

    FrmCapsilo& form_;
    const MakroState& state_;
    FrmPics& pictures_;
    int32_t scrollUnit_ = 1;
    bool holdingNew_ = false;
    std::vector<std::unique_ptr<platform::forms::HeldPaints>> held_;
};
