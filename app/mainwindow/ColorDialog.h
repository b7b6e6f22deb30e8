#pragma once

#include <cstdint>
#include <optional>

namespace platform::forms {
class Form;
}

// The shared common dialog's colour dialog, opened near the middle of the
// window given and started with a colour (OLE colour).
class ColorDialog {
public:
    virtual ~ColorDialog() = default;
    // The chosen colour; nothing when the user cancels or the dialog fails.
    virtual std::optional<uint32_t> ChooseColor(platform::forms::Form& over, uint32_t start) = 0;
};
