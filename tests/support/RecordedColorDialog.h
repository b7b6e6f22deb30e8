#pragma once

#include "app/mainwindow/ColorDialog.h"

#include <vector>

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
