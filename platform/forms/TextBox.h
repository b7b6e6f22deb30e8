#pragma once

#include "platform/forms/Control.h"

namespace platform::forms {

// The text box: one line, or several (MultiLine, set before the form
// shows) whose Text separates lines with CR LF. Change follows every change
// of the text, also one made in code.
class TextBox : public Control {
public:
    explicit TextBox(const ControlPlace& place);
    std::string TypeName() const override { return "TextBox"; }
    const PropertyTable& properties() const override;

    std::string Text() const;
    // CR LF, CR or LF break lines of a multi-line box.
    void Text(const std::string& value);
    bool MultiLine() const { return multiLine_; }
    void MultiLine(bool value);
    bool Locked() const { return locked_; }
    void Locked(bool value);
    // Characters; 0 is no limit (one line only).
    int32_t MaxLength() const { return maxLength_; }
    void MaxLength(int32_t value);
    const std::string& PasswordChar() const { return passwordChar_; }
    void PasswordChar(std::string value);
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t value);
    // 0 none, 1 horizontal, 2 vertical, 3 both (multi-line only).
    int16_t ScrollBars() const { return scrollBars_; }
    void ScrollBars(int16_t value);
    // The selection in characters of Text.
    int32_t SelStart() const;
    void SelStart(int32_t value);
    int32_t SelLength() const;
    void SelLength(int32_t value);
    std::string SelText() const;
    void SelText(const std::string& value);

    EventHandler Change;
    void retire() override;

protected:
    TextBox(const ControlPlace& place, bool multiLine);

private:
    void makeWidget();
    void select(int32_t start, int32_t length);

    bool multiLine_;
    bool locked_ = false;
    int32_t maxLength_ = 0;
    std::string passwordChar_;
    int16_t alignment_ = vbLeftJustify;
    int16_t scrollBars_ = 0;
};

// The rich text box as the program uses it: plain text of several lines.
class RichTextBox : public TextBox {
public:
    explicit RichTextBox(const ControlPlace& place);
    std::string TypeName() const override { return "RichTextBox"; }
};

} // namespace platform::forms
