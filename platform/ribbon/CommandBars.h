#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Event.h"
#include "platform/ribbon/RibbonBar.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ribbon {

// The ribbon and command-bar control of a window: it docks at the top of
// its form across the whole width, shows its ribbon bars in the skin of the
// global settings, and raises Execute with the control the user chose.
class CommandBars : public forms::Control {
public:
    explicit CommandBars(const forms::ControlPlace& place);
    ~CommandBars() override;
    std::string TypeName() const override { return "CommandBars"; }

    RibbonBar& AddRibbonBar(std::string name);
    // The first ribbon bar, or null.
    RibbonBar* ActiveRibbonBar() const;

    // Loads a picture file (PNG, ICO, BMP ...) into the icon store under the
    // id; false when it holds no picture.
    bool LoadIcon(const std::string& pictureFile, int32_t id);
    bool HasIcon(int32_t id) const;

    // Lays the bars out again after changes.
    void RecalcLayout();

    forms::Event<const RibbonControl&> Execute;

    // Runs the command of the control with the id as a click on it would;
    // false when no enabled control has it.
    bool execute(int32_t id);
    void retire() override;

private:
    void rebuild();
    void restyle();

    struct View;
    std::unique_ptr<View> view_;
    std::vector<std::unique_ptr<RibbonBar>> bars_;
    int skinToken_ = 0;
};

} // namespace platform::ribbon
