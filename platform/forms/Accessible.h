#pragma once

namespace platform::forms {

// What an assistive tool is told a control is. Native: the control shows a
// standard widget that describes itself; Client: a painted control that has
// not said what it is; Pane: a painted area that only holds other controls.
enum class AccessibleRole {
    Native,
    Client,
    Pane,
    PushButton,
    ToggleButton,
    CheckBox,
    RadioButton,
    List,
    ListItem,
    Heading,
    StaticText,
    Graphic,
    ProgressBar,
    PageTab,
    Slider,
};

// Which of the control's accessible facts changed, to be sent to the tools
// that listen.
enum class AccessibleChange { Name, State, Selection };

} // namespace platform::forms
