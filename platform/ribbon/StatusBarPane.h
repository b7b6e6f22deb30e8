#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::ribbon {

// A pane of the status bar: its text, and a second text that shows as the
// pane's tip. Panes sit from the left in the order added, each as wide as
// its width (pixels), or as its contents need when the width is 0.
class StatusBarPane {
public:
    StatusBarPane(int32_t id, std::function<void()> changed);
    virtual ~StatusBarPane();
    StatusBarPane(const StatusBarPane&) = delete;
    StatusBarPane& operator=(const StatusBarPane&) = delete;

    int32_t Id() const { return id_; }
    const std::string& Text() const { return text_; }
    void Text(std::string value);
    const std::string& ToolTipText() const { return toolTip_; }
    void ToolTipText(std::string value);
    int32_t Width() const { return width_; }
    // Negative widths count as 0.
    void Width(int32_t pixels);
    // A hidden pane takes no room.
    bool Visible() const { return visible_; }
    void Visible(bool value);
    // Kept, and not drawn differently.
    bool Flag12() const { return flag12_; }
    void Flag12(bool value) { flag12_ = value; }

protected:
    void changed() const;

private:
    int32_t id_;
    std::function<void()> changed_;
    std::string text_;
    std::string toolTip_;
    int32_t width_ = 0;
    bool visible_ = true;
    bool flag12_ = true;
};

} // namespace platform::ribbon
