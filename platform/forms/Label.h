#pragma once

#include "platform/forms/Control.h"

class QLabel;

namespace platform::forms {

// The label: a caption, windowless.
class Label : public Control {
public:
    explicit Label(const ControlPlace& place);
    std::string TypeName() const override { return "Label"; }
    const PropertyTable& properties() const override;

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t value);
    // Grows or shrinks to its caption.
    bool AutoSize() const { return autoSize_; }
    void AutoSize(bool value);
    bool WordWrap() const { return wordWrap_; }
    void WordWrap(bool value);
    // vbTransparent or vbOpaque.
    int16_t BackStyle() const { return backStyle_; }
    void BackStyle(int16_t value);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t value);
    // The field beside the label that its caption names for assistive
    // tools, read afresh at each query; the field's own caption or tooltip
    // comes first. Both must share a container.
    void namesField(const Control& field);

protected:
    void fontChanged() override;
    void colorsChanged() override;

private:
    QLabel* label() const;
    void fit();

    std::string caption_;
    int16_t alignment_ = vbLeftJustify;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int16_t backStyle_ = vbOpaque;
    int16_t borderStyle_ = 0;
};

} // namespace platform::forms
