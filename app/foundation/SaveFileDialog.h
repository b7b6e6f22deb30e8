#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The modal save dialog of the shared common dialog, with its cancel raised
// as "nothing chosen".
class SaveFileDialog {
public:
    struct Choice {
        int16_t filterIndex = 0; // 1-based
        std::string fileName;
    };
    virtual ~SaveFileDialog() = default;
    // Filter: caption and pattern pairs separated by "|". Nothing when the
    // user cancels.
    virtual std::optional<Choice> ShowSave(const std::string& filter, int16_t filterIndex) = 0;
};

// Until the common dialog is hosted, it answers as told and records what it was shown.
class RecordedSaveDialog : public SaveFileDialog {
public:
    std::optional<Choice> ShowSave(const std::string& filter, int16_t filterIndex) override
    {
        shown.push_back({ filterIndex, filter });
        return answer;
    }
    std::optional<Choice> answer;
    std::vector<Choice> shown; // the preset index and the filter
};
