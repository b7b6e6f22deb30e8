#pragma once

#include "app/controls/common/imagebutton/rxbuttonModel.h"
#include "app/controls/common/imagebutton/rxbuttonProperties.h"
#include "platform/core/Variant.h"
#include "platform/forms/Event.h"
#include "platform/forms/UserControl.h"
#include "platform/ui/Messages.h"

#include <string>

namespace platform::forms {
class Menu;
}

// The program's image button: fourteen looks, pictures for the normal, hot
// and down states, a caption with an access key, push, check and option
// behaviour, its own tooltip window and an optional drop-down menu. Every
// let stores, redraws the surface at once and tells the host; the painters
// read the model. Click, DblClick, MouseDown, MouseUp, KeyDown, KeyUp and
// KeyPress are the control's own handlers (MouseMove is never raised).
class rxbutton : public platform::forms::UserControl, private rxbuttonDrawing {
public:
    explicit rxbutton(const platform::forms::ControlPlace& place);
    ~rxbutton() override;
    std::string TypeName() const override { return "rxbutton"; }
    std::string accessibleCaption() const override { return m_.Caption; }
    std::string accessibleToolTip() const override
    {
        const std::string tip = UserControl::accessibleToolTip();
        return tip.empty() ? m_.ToolTip : tip;
    }
    bool accessibleChecked() const override { return m_.Value; }
    const platform::forms::PropertyTable& properties() const override;

    const rxbuttonModel& model() const { return m_; }
    // A stored property by its field, as its let does it.
    template <class T, class V> void Let(T rxbuttonModel::*field, V&& value)
    {
        T converted(std::forward<V>(value));
        rxbuttonModel probe;
        probe.*field = converted;
        const rxbuttonProperties::Row& row = rxbuttonProperties::byField(field);
        letByRow(row, rxbuttonProperties::toVariant(probe, row.field));
    }

    const std::string& Caption() const { return m_.Caption; }
    void Caption(std::string value) { Let(&rxbuttonModel::Caption, std::move(value)); }
    uint32_t BackColor() const { return m_.BackColor; }
    void BackColor(uint32_t value) { Let(&rxbuttonModel::BackColor, value); }
    uint32_t ForeColor() const { return m_.ForeColor; }
    void ForeColor(uint32_t value) { Let(&rxbuttonModel::ForeColor, value); }
    uint32_t ForeColorHover() const { return m_.ForeColorHover; }
    void ForeColorHover(uint32_t value) { Let(&rxbuttonModel::ForeColorHover, value); }
    bool Value() const { return m_.Value; }
    void Value(bool value) { Let(&rxbuttonModel::Value, value); }
    const platform::ole::Picture& PictureNormal() const { return m_.PictureNormal; }
    void PictureNormal(platform::ole::Picture picture)
    {
        Let(&rxbuttonModel::PictureNormal, std::move(picture));
    }
    bool Enabled() const { return m_.Enabled; }
    void Enabled(bool value) { Let(&rxbuttonModel::Enabled, value); }
    const platform::ole::Font& Font() const { return m_.Font; }
    void Font(platform::ole::Font font) { Let(&rxbuttonModel::Font, std::move(font)); }

    // 1 when the pointer is not over the control, 0 when it is: over its
    // window, and inside its window rectangle (the first column and row
    // count as inside).
    int32_t MouseOverState() const;
    void Subclass_WndProc(bool bBefore, bool& bHandled, platform::ui::LRESULT& lReturn, int32_t lhWnd,
        int32_t uMsg, int32_t wParam, int32_t lParam);
    // A menu of the host opens at a press instead of pressing the button.
    // Align 0..7 places it (eDropDownAlign); flags are the menu call's
    // alignment bits and must be numeric (13 otherwise, after the menu and
    // placement were taken). Anything but a menu is ignored.
    void SetPopupMenu(const platform::core::Variant& Menu, int32_t& Align,
        const platform::core::Variant& flags, const platform::core::Variant& DefaultMenu = {});
    void UnsetPopupMenu();
    // Opens http, https and mailto addresses with the desktop's program;
    // any other address does nothing.
    void OpenWebsite(const std::string& sAddress);
    void About() { }

    // The control's drawing steps, public for its painters and its sheet.
    void RedrawButton();
    void ApplyButtonRegion() override;
    void DrawButtonContent() override;
    // Button 1 left, 2 right, 4 middle; any other raises 380.
    bool IsMouseButtonDown(int32_t button, bool honourSwap = false) const;
    // The look of the state machine, for sheets and benches: sets the
    // flags and ButtonState and redraws.
    void showLook(int32_t buttonState, bool focus, bool held, bool asDefault);

    platform::forms::Event<> MouseEnter;
    platform::forms::Event<> MouseLeave;

    // The drop-down state, read by tests.
    struct DropDown {
        bool Assigned = false;
        platform::forms::Menu* Menu = nullptr;
        platform::forms::Menu* Default = nullptr;
        int32_t Align = 0;
        int32_t Flags = 0;
        bool MenuOpen = false;
        bool MenuClosedOver = false;
    };
    const DropDown& dropDown() const { return drop_; }
    platform::ui::Hwnd ToolTipWindow() const { return toolTipWindow_; }
    // The host's pop-up menu call (point in client pixels of the button);
    // tests may replace it.
    using PopupCall = std::function<void(
        platform::forms::Menu&, uint32_t flags, int32_t x, int32_t y, platform::forms::Menu* defaultItem)>;
    void popupCall(PopupCall call) { popup_ = std::move(call); }

protected:
    platform::forms::AccessibleRole ownAccessibleRole() const override
    {
        return m_.Mode == ModeCheck ? platform::forms::AccessibleRole::ToggleButton
            : m_.Mode == ModeOption ? platform::forms::AccessibleRole::RadioButton
                                    : platform::forms::AccessibleRole::PushButton;
    }
    // The kept font object changed, or the host was given one.
    void fontChanged() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_AmbientChanged(const std::string& PropertyName) override;
    void UserControl_Resize() override;
    void UserControl_Show() override;
    void UserControl_Terminate() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_AccessKeyPress(int16_t KeyAscii) override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    // The pointer leaving the window counts as the last move the control
    // sees, to where the pointer went.
    void UserControl_Hover(bool Inside) override;
    void UserControl_DblClick() override;

private:
    platform::core::Variant getByRow(const rxbuttonProperties::Row& row) const;
    void letByRow(const rxbuttonProperties::Row& row, const platform::core::Variant& value);
    void afterLet(const rxbuttonProperties::Row& row);
    platform::core::Variant readDefault(const rxbuttonProperties::Row& row) const;
    platform::core::Variant writtenDefault(const rxbuttonProperties::Row& row) const;
    void hostForeColor();
    void MousePointer(int16_t value);
    void MouseIcon(const platform::ole::Picture& picture);
    void loadHandCursor();
    void showHandCursor();
    void refreshCachedSize();
    void resizeHandling();

    // Input.
    void setState(int32_t state);
    void press(int16_t button, int16_t shift, float x, float y);
    void ClearOptionGroup();
    void overTimer(bool enable);
    void hoverTick();
    bool cursorOverWindow() const;
    void captureMouse();

    // Drawing.
    void PlacePicture();
    void DrawCaptionEffects();
    void DrawCaptionText(const platform::gdi::RECT& rect, int32_t colour, int32_t dx, int32_t dy);
    void DrawDropDownSymbol(int32_t symbol);
    void SetAccessKeys();
    bool dropDownShown() const { return m_.DropDownSymbol != 0 || m_.DropDownSeparator; }
    void paintStyle();

    // Pop-ups.
    void CreateToolTipWindow();
    void ShowDropDownMenu();

    static constexpr platform::ui::WPARAM kOverTimerId = 1;

    rxbuttonModel m_;
    DropDown drop_;
    PopupCall popup_;
    platform::ui::Hwnd toolTipWindow_ = 0;
    platform::gdi::HCURSOR handCursor_ = 0;
    int16_t lastButton_ = 0;
    int16_t lastShift_ = 0;
    float lastX_ = 0;
    float lastY_ = 0;
    int32_t cachedWidth_ = 0;
    int32_t cachedHeight_ = 0;
    bool timerRunning_ = false;
    platform::ui::HookId timerHook_ = 0;
    bool redrawing_ = false;
    bool terminated_ = false;
};
