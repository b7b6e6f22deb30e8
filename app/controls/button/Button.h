#pragma once

#include "app/controls/button/ButtonOutlines.h"
#include "app/controls/button/ButtonProperties.h"
#include "app/controls/button/ButtonProps.h"
#include "platform/core/Variant.h"
#include "platform/forms/Event.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/GdiTypes.h"

#include <array>
#include <optional>
#include <string>

// The program's owner-drawn button: twelve window shapes, border styles,
// fills and themes, a picture, a caption with effects, a drop-down arrow and
// four target icons; as a toggle it carries a capture profile's data for its
// host. Its stored values are read through Props() and set through Let()
// or by name; every setter announces the change, and those that change the
// look paint at once. Paint draws synchronously into the surface's
// persistent image (what it writes there, like the border colours and the
// pressed flag, is visible state at once); only the window's blit is left to
// the event loop.
class Button : public platform::forms::UserControl {
public:
    explicit Button(const platform::forms::ControlPlace& place);
    ~Button() override;
    std::string TypeName() const override { return "Button"; }
    std::string accessibleCaption() const override { return props_.Caption; }
    bool accessibleChecked() const override { return props_.Value; }
    // A button that starts something by a hot key tells the key.
    std::string accessibleDescription() const override
    {
        return props_.HotKey.empty() ? UserControl::accessibleDescription() : props_.HotKey;
    }
    const platform::forms::PropertyTable& properties() const override;

    const ButtonProps& Props() const { return props_; }
    // Stores, announces and does what the property's setter column says.
    template <class T, class V> void Let(T ButtonProps::*field, V&& value)
    {
        props_.*field = T(std::forward<V>(value));
        afterLet(*ButtonProperties::byField(field));
    }

    // The members the surface holds; setting them announces and paints.
    bool Enabled() const { return UserControl::Enabled(); }
    void Enabled(bool value);
    const platform::ole::Font& Font() const { return UserControl::Font(); }
    void Font(platform::ole::Font font);
    int32_t MousePointer() const { return UserControl::MousePointer(); }
    // Values outside 16 bits raise an overflow and change nothing.
    void MousePointer(int32_t value);
    const platform::ole::Picture& MouseIcon() const { return mouseIcon_; }
    void MouseIcon(platform::ole::Picture picture);

    // Refreshes the surface, then paints.
    void Refresh();
    // Renders the whole face from the properties and state flags. Never
    // raises: a failing step is skipped.
    void Paint();

    // While held, the paints that setters and resizes ask for wait; the
    // last release paints once if any did. A paint renders the whole face
    // anew, so the face is the one the waiting paints would have left.
    void holdPaints() override;
    void releasePaints() override;

    // The control's events, in declaration order (dispatch ids 1 to 16).
    // The six OLE drag events are declared for hosts; nothing sets a drop
    // mode on the surface, so they are never raised.
    platform::forms::Event<> Click;
    platform::forms::Event<> DblClick;
    platform::forms::Event<int16_t&, int16_t&> KeyDown;
    platform::forms::Event<int16_t&> KeyPress;
    platform::forms::Event<int16_t&, int16_t&> KeyUp;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseDown;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    platform::forms::Event<> MouseIn;
    platform::forms::Event<> MouseOut;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseUp;
    platform::forms::Event<int32_t&> OLECompleteDrag;
    platform::forms::Event<platform::core::Object&, int32_t&, int16_t&, int16_t&, float&, float&> OLEDragDrop;
    platform::forms::Event<platform::core::Object&, int32_t&, int16_t&, int16_t&, float&, float&, int16_t&>
        OLEDragOver;
    platform::forms::Event<int32_t&, bool&> OLEGiveFeedback;
    platform::forms::Event<platform::core::Object&, int16_t&> OLESetData;
    platform::forms::Event<platform::core::Object&, int32_t&> OLEStartDrag;

    // The private state that painting and input share. Sheets and benches
    // set a look through it (pressed, hover, focus) and then Paint().
    struct State {
        bool IsPressed = false;
        // Unset until the first mouse move; unset counts as False.
        std::optional<bool> IsHover;
        bool MouseInside = false;
        bool HasFocus = false;
        // ButtonRegion, RegionPoints, OutlinePoints, ScanX and ScanY.
        ButtonOutlines::OutlineRecords Outline;
        // Top-left position, then extent, in pixels.
        std::array<platform::gdi::POINT, 2> CaptionGeometry {};
        std::array<platform::gdi::POINT, 2> PictureGeometry {};
    };
    const State& state() const { return state_; }
    State& state() { return state_; }

protected:
    platform::forms::AccessibleRole ownAccessibleRole() const override
    {
        return props_.ButtonType == TypeToggle ? platform::forms::AccessibleRole::ToggleButton
                                               : platform::forms::AccessibleRole::PushButton;
    }
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Show() override;
    void UserControl_Hide() override;
    void UserControl_Terminate() override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;

private:
    friend class ButtonPainter;

    void afterLet(const ButtonProperties::Row& row);
    platform::core::Variant getByRow(const ButtonProperties::Row& row) const;
    void letByRow(const ButtonProperties::Row& row, const platform::core::Variant& value);
    platform::core::Variant fontVariant() const;
    // The press handling of a mouse button.
    void pressed(int16_t button, int16_t shift, float x, float y);
    void trackHover();
    void giveUpCapture();

    ButtonProps props_;
    State state_;
    platform::ole::Picture mouseIcon_;
    // Space or Enter while it is down on the button; 0 otherwise.
    int16_t keyDown_ = 0;
    int paintDepth_ = 0;
    int paintHolds_ = 0;
    bool paintHeld_ = false;
};
