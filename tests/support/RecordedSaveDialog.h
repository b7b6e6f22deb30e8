#pragma once

#include "app/foundation/SaveFileDialog.h"

#include <optional>
#include <vector>

namespace capsilo::test {

// Answers as told and records what it was shown.
class RecordedSaveDialog : public SaveFileDialog {
public:
    std::optional<Choice> ShowSave(const std::string& filter, int16_t filterIndex) override
    {
        shown.push_back({ filterIndex, filter });
        return answer;
    }
    std::optional<Choice> ShowOpen(const std::string& filter) override
    {
        opened.push_back(filter);
        return answer;
    }
    std::optional<Choice> answer;
    std::vector<Choice> shown; // the preset index and the filter
    std::vector<std::string> opened; // the open dialog's filters
};

} // namespace capsilo::test
