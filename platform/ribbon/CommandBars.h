#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Event.h"
#include "platform/ribbon/BarOwner.h"
#include "platform/ribbon/CommandBar.h"
#include "platform/ribbon/ContextBars.h"
#include "platform/ribbon/IconStore.h"
#include "platform/ribbon/ItemStore.h"
#include "platform/ribbon/KeyBindings.h"
#include "platform/ribbon/RibbonBar.h"
#include "platform/ribbon/StatusBar.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIcon;
class QPoint;
class QToolButton;
class QWidget;

namespace platform::ribbon {

// The ribbon and command-bar control of a window: it docks at the top of
// its form across the whole width with its status bar along the bottom,
// shows its bars in the skin of the global settings, and raises Execute
// with the control the user chose.
//
// Late-bound callers name the operations by dispatch id; here they are
// members:
//   control        [49] AddRibbonBar  [29] Icons  [4] MenuBar  [61] ContextBars
//                  [25] StatusBar  [10] KeyBindings  [8] GetClientRect
//                  [5] Value5 (kept)  [9] RecalcLayout  [55]->[6] Look().Refresh
//                  [34] Call34 (closes an open popup)  [41] Call41 (nothing)
//   global settings (CommandBarsGlobalSettings())  [6] SkinFile  [100] ResourceFile
//   icon store     [4] LoadPictureFile  [3] LoadIconFile  [2] AddPictureHandle
//   ribbon bar     [108] AddSystemButton  [109] QuickAccessControls  [107] Call107
//                  [115] [117] [124] Flag115 Flag117 Flag124 (kept)  [120] Control120
//   controls       [2] Add
//   control        [6] Id  [3] BeginGroup  [12] Visible  [14] Checked  [15] IconId
//                  [50] CommandBar  [27] Call27 (nothing)
//   command bar    [2] Controls  [6] ShowPopup
//   context bars   [2] Add
//   key bindings   [7] Add
//   status bar     [1] Visible  [2] AddPane  [17] AddSwitchPane  [21] AddProgressPane
//                  [19] Value19  [15]->[1] Object15().Value1  [20] Call20 (kept)
//   pane           [1] Text  [16] ToolTipText  [12] Flag12 (kept)  [2] Width
//   switch pane    [120] AddSwitch;  progress pane  [120] Min  [121] Max  [122] Value
//   slider pane    SetRange  Value  DecreaseToolTip  IncreaseToolTip;  pane  Visible
class CommandBars : public forms::Control, private BarOwner {
public:
    explicit CommandBars(const forms::ControlPlace& place);
    ~CommandBars() override;
    std::string TypeName() const override { return "CommandBars"; }

    RibbonBar& AddRibbonBar(std::string name);
    // The first ribbon bar, or null.
    RibbonBar* ActiveRibbonBar() const;

    IconStore& Icons() { return icons_; }
    // Popups on it show as drop-down buttons on the bar, unless hidden.
    CommandBar& MenuBar() { return menuBar_; }
    ribbon::ContextBars& ContextBars() { return contextBars_; }
    ribbon::StatusBar& StatusBar() { return statusBar_; }
    ribbon::KeyBindings& KeyBindings() { return *keyBindings_; }

    // Loads a picture file (PNG, ICO, BMP ...) into the icon store under the
    // id; false when it holds no picture.
    bool LoadIcon(const std::string& pictureFile, int32_t id);
    bool HasIcon(int32_t id) const;

    // A control not yet placed: "CXTPControlPopupColor" (a colour button
    // with a drop-down), "CXTPControlColorSelector" (the colour grid of that
    // drop-down), "CXTPControlScrollBar" (a slider). Another name raises 5.
    std::unique_ptr<RibbonControl> CreateControl(std::string_view className);
    // A bar that opens only as a control's drop-down (position 5, popup);
    // the frame keeps it. Names need not differ.
    CommandBar& AddCommandBar(std::string name, int32_t position);
    // An empty gallery item store that the frame keeps.
    ItemStore& CreateItemStore(int32_t id);

    // Raises Update for every control of the tabs and their drop-downs at
    // the next turn of the event loop; requests until then make one pass.
    void UpdateControls();

    // The area that the bars leave free, in twips of the container: below the
    // bar and above the status bar while it is visible.
    void GetClientRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;

    // Lays the bars out again after changes (changes show by themselves at
    // the next turn of the event loop; this shows them at once).
    void RecalcLayout();

    class BarLook {
    public:
        explicit BarLook(CommandBars& bars)
            : bars_(bars)
        {
        }
        // Paints the bars again in the skin of the global settings.
        void Refresh();

    private:
        CommandBars& bars_;
    };
    BarLook& Look() { return look_; }

    int32_t Value5() const { return value5_; }
    void Value5(int32_t value) { value5_ = value; }
    void Call34();
    void Call41() { }
    // Before the window closes: an open popup closes and no event of the
    // bars reaches the window any more (a queued update pass included).
    void CleanUp();

    // A control was chosen: clicked, chosen in a popup, or its key pressed.
    // The handler may set its check mark.
    forms::Event<RibbonControl&> Execute;
    // A control of a popup is about to be shown; the handler may set its
    // Checked, Enabled and Visible.
    forms::Event<RibbonControl&> Update;
    // The user changed the value of a combo box, edit field or slider
    // (control, notification code, data, handled). Never raised for values
    // that the program sets, the update pass's included.
    forms::Event<RibbonControl&, int32_t, int32_t, bool&> ControlNotify;
    // The area of GetClientRect changed.
    forms::Event<> Resize;

    // Runs the command of the control with the id as a click on it would;
    // false when no enabled control has it.
    bool execute(int32_t id);
    // The first control with the id on any bar, popup or context bar, or null.
    RibbonControl* findControl(int32_t id) const;
    void retire() override;

protected:
    enum class Placement { Docked, Placed };
    CommandBars(const forms::ControlPlace& place, Placement placement);
    void geometryChanged() override;
    void visibilityChanged() override { layOut(); }

private:
    void popUp(CommandBar& bar) override;
    void changed();
    void rebuild();
    void restyle();
    void layOut();
    const QIcon* iconOf(const RibbonControl& control) const;
    void popUpBelow(QToolButton& button, CommandBar& bar);
    void popUpAt(CommandBar& bar, const QPoint& at);
    void raiseExecute(RibbonControl& control);
    void raiseNotify(RibbonControl& control, int32_t code, int32_t data);
    void runUpdatePass();
    void dropDown(RibbonControl& control, QWidget& anchor);
    int barHeight() const;
    // The band above a placed ribbon's tabs, in pixels; 0 for the others.
    int captionBand() const;
    void runBinding(RibbonControl& binding);

    struct View;
    std::unique_ptr<View> view_;
    Placement placement_;
    std::vector<std::unique_ptr<RibbonBar>> bars_;
    IconStore icons_;
    CommandBar menuBar_;
    ribbon::ContextBars contextBars_;
    ribbon::StatusBar statusBar_;
    std::unique_ptr<ribbon::KeyBindings> keyBindings_;
    BarLook look_;
    std::vector<std::unique_ptr<CommandBar>> commandBars_;
    std::vector<std::unique_ptr<ItemStore>> itemStores_;
    bool updatePending_ = false;
    bool inUpdate_ = false;
    int32_t value5_ = 0;
    int skinToken_ = 0;
};

} // namespace platform::ribbon
