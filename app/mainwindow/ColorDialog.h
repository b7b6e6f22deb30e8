#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// Answers as told and records the colour each call started with.
class RecordedColorDialog : public ColorDialog {
public:
    std::optional<uint32_t> ChooseColor(platform::forms::Form&, uint32_t start) override
    {
        started.push_back(start);
        return answer;
    }
    std::optional<uint32_t> answer;
    std::vector<uint32_t> started;
};
