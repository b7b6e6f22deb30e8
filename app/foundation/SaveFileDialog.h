#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The modal save dialog of the shared common dialog, with its cancel raised
// as "nothing chosen".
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
};
