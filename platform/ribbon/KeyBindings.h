#pragma once

#include "platform/ribbon/RibbonControls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform::ribbon {

// Keys of a window that run commands. A binding is a shortcut of the window
// that holds the bars; a focused text box keeps the keys it edits with
// (Ctrl+X, Ctrl+C, Ctrl+V ...), so those reach it and not the binding.
class KeyBindings {
public:
    // run gets the binding's own control (its command id, the key text as
    // caption) when the key is pressed.
    KeyBindings(QWidget* scope, std::function<void(RibbonControl&)> run);
    ~KeyBindings();

    // The key text in the portable form: modifiers "Ctrl+", "Shift+",
    // "Alt+" before one key ("M", "F1", "Del" ...). A text that names no
    // key raises 5 and adds nothing.
    void Add(int32_t commandId, const std::string& keyText);
    int32_t Count() const { return static_cast<int32_t>(bindings_.size()); }
    // The command of the binding index (1 .. Count(), else 9) and its key text.
    const RibbonControl& Item(int32_t index) const;

private:
    struct Binding;
    QWidget* scope_;
    std::function<void(RibbonControl&)> run_;
    std::vector<std::unique_ptr<Binding>> bindings_;
};

} // namespace platform::ribbon
