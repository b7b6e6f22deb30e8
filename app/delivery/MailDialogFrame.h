#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/ControlTable.h"

namespace platform::forms {
class Form;
}
namespace platform::ribbon {
class CommandBars;
}

// What the mail windows share of their frame.
namespace MailDialogFrame {

// The language texts of their control tables.
platform::forms::TextLookup Texts(const FoundationState& foundation);

// The system button's entry closes the window, as in the other dialogs.
void CloseOnSystemEntry(platform::forms::Form& form, platform::ribbon::CommandBars& ribbon);

// The dialog ribbon frame and the current skin's colours, as the window loads.
void Build(
    platform::forms::Form& form, platform::ribbon::CommandBars& ribbon, const FoundationState& foundation);

} // namespace MailDialogFrame
