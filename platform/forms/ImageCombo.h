#pragma once

#include "platform/forms/Control.h"

#include <string>
#include <vector>

class QComboBox;

namespace platform::forms {

class ImageList;

// The common controls' picture combo: items of a picture (a number in the
// image list, 0 for none) and a text, counted from 1. Typing picks nothing:
// the keys that would search the items are swallowed. Click follows a new
// selection, by the user or by code.
class ImageCombo : public Control {
public:
    explicit ImageCombo(const ControlPlace& place);
    std::string TypeName() const override { return "ImageCombo"; }
    const PropertyTable& properties() const override;

    // The list must outlive the control; 35600 for an image outside it.
    void ImageList(const forms::ImageList* list) { images_ = list; }
    // Appends an item; returns its index.
    int32_t AddItem(const std::string& text, int32_t image);
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(texts_.size()); }
    // 35600 outside 1 .. Count().
    const std::string& ItemText(int32_t index) const;
    // The selected item's index, 0 for none; 0 .. Count(), others 380.
    int32_t SelectedIndex() const;
    void SelectedIndex(int32_t index);
    std::string Text() const;

private:
    QComboBox* box() const;

    const forms::ImageList* images_ = nullptr;
    std::vector<std::string> texts_;
};

} // namespace platform::forms
