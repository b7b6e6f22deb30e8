#pragma once

#include "platform/forms/UserControl.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The program's check box: a 16 x 16 state picture at the top left and the
// caption from x = 20, on a background that lets the host show through
// wherever a pixel has kSeeThrough. Value is any 16-bit number (0
// unchecked, 1 checked); a click on an enabled box toggles it and raises
// Click; Space on an enabled box toggles it without Click. A disabled box
// greys its picture, keeps its caption colour and its window enabled (it
// can take the focus) and changes on no input. While the keyboard gave it
// the focus, a bar in the caption's colour underlines the caption.
class CkBx : public platform::forms::UserControl {
public:
    enum eCheckColor : int32_t { CheckRed = 0, CheckGreen = 1, CheckBlue = 2 };
    // RGB(255, 36, 255) as an OLE colour.
    static constexpr uint32_t kSeeThrough = 0xFF24FF;

    // The picture holders; the files of the first seven are
    // <program folder>/res/checkbox/<name>.png.
    enum class Holder {
        imgBlankRed,
        imgRedCheck,
        imgBlankCheck,
        imgBlueCheck,
        imgGreenCheck,
        imgGrayUnChecked,
        imgGrayChecked,
        imgStore,
    };
    static const char* holderName(Holder holder);

    explicit CkBx(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "CkBx"; }
    const platform::forms::PropertyTable& properties() const override;
    std::string accessibleCaption() const override { return caption_; }
    bool accessibleChecked() const override { return value_ == 1; }
    bool accessibleDisabled() const override { return !enabled_; }

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    int32_t CheckColor() const { return checkColor_; }
    // Outside 16 bits: error 6, nothing changes.
    void CheckColor(int32_t value);
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    const platform::ole::Font& Font() const { return UserControl::Font(); }
    void Font(platform::ole::Font font);
    uint32_t ForeColor() const { return UserControl::ForeColor(); }
    void ForeColor(uint32_t color);
    int32_t Value() const { return value_; }
    // Outside 16 bits: error 6, nothing changes. Raises no Click.
    void Value(int32_t value);

protected:
    platform::forms::AccessibleRole ownAccessibleRole() const override
    {
        return platform::forms::AccessibleRole::CheckBox;
    }
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Click() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_Resize() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;

private:
    void DrawCaption();
    void drawFocusMark();
    void UpdateStatePicture();
    // The picture of the state table; none where the table says "no change".
    std::optional<Holder> statePicture() const;
    void showStatePicture();
    void show(Holder holder);
    void toggle();

    std::array<platform::ole::Picture, 8> holders_;
    std::string caption_;
    int16_t checkColor_ = CheckRed;
    bool enabled_ = true;
    int16_t value_ = 0;
};
