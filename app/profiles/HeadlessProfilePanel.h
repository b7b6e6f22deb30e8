#pragma once

#include "app/profiles/ProfilePanel.h"

#include <string>
#include <vector>

class MakroState;

// A profile panel that keeps its buttons and group labels as records and draws
// nothing: the panel until the main window brings its own, and the one tests
// look into.
class HeadlessProfilePanel final : public ProfilePanel {
public:
    explicit HeadlessProfilePanel(const MakroState& state)
        : state_(state)
    {
    }

    long MButtonCount() const override { return static_cast<long>(buttons_.size()) + 1; }
    void UnloadMakroButtons() override { buttons_.clear(); }
    void Create_Makro_Button(const MakroButtonArgs& args) override { buttons_.push_back(args); }
    void SetFirstGroupCaption(const std::string& caption) override { labels_.front() = caption; }
    void AddGroupLabel(const std::string& caption) override { labels_.push_back(caption); }
    void Redraw_Makro_Buttons() override;
    void Arrange_Makros() override;
    void SetCaptureDelayInterval(int32_t milliseconds) override { captureDelayInterval_ = milliseconds; }

    // Buttons 1..n (the template is not kept).
    const std::vector<MakroButtonArgs>& buttons() const { return buttons_; }
    // Captions of label elements 0..n.
    const std::vector<std::string>& groupLabels() const { return labels_; }
    int32_t captureDelayInterval() const { return captureDelayInterval_; }

private:
    const MakroState& state_;
    std::vector<MakroButtonArgs> buttons_;
    std::vector<std::string> labels_ { std::string() };
    int32_t captureDelayInterval_ = 5000;
};
