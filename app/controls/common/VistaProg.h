#pragma once

#include "platform/forms/UserControl.h"

#include <cstdint>
#include <string>

// The progress bar: a grey track 15 pixels high with rounded ends and a green
// fill whose length is Value / Max of the width, whatever Min is. The ends
// turn green once Value reaches 1 (left) and Max (right). Raises no events.
// The surface measures in twips.
class VistaProg : public platform::forms::UserControl {
public:
    explicit VistaProg(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "VistaProg"; }
    const platform::forms::PropertyTable& properties() const override;

    int32_t Value() const { return value_; }
    // Clamped to Max, then to Min.
    void Value(int32_t v);
    int32_t Max() const { return max_; }
    // At least 1 and above Min; a Value above it comes down through Value,
    // which announces first.
    void Max(int32_t v);
    int32_t Min() const { return min_; }
    // Below Max and at least 0; a Value below it goes up through Value.
    void Min(int32_t v);

    static constexpr int kBarPixels = 15;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override;

private:
    // Paints track, fill and ends into the persistent image; nothing while
    // Max is still 0.
    void DrawBar();

    int32_t value_ = 0;
    int32_t max_ = 0;
    int32_t min_ = 0;
};
