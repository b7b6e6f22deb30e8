#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The modal save and open dialogs of the shared common dialog, with their
// cancel raised as "nothing chosen".
class SaveFileDialog {
public:
    struct Choice {
        int16_t filterIndex = 0; // 1-based
        std::string fileName;
    };
    virtual ~SaveFileDialog() = default;
    // Filter: caption and pattern pairs separated by "|". A filterIndex of 0
    // keeps the filter the dialog was last left at. Nothing when the user
    // cancels.
    virtual std::optional<Choice> ShowSave(const std::string& filter, int16_t filterIndex) = 0;
    // The open dialog on that filter, at the filter index it was left at.
    virtual std::optional<Choice> ShowOpen(const std::string& filter) = 0;
};
