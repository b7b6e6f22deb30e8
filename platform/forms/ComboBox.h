#pragma once

#include "platform/forms/ListControl.h"

class QComboBox;

namespace platform::forms {

// The combo box: a drop-down list (Style vbComboDropdownList) or a list
// with an edit field (vbComboDropdown, vbComboSimple). Click follows a new
// selection, by the user or by code; Change follows an edit text typed or
// set as Text, not one that a selection brings.
class ComboBox : public ListControl {
public:
    explicit ComboBox(const ControlPlace& place);
    std::string TypeName() const override { return "ComboBox"; }
    const PropertyTable& properties() const override;

    int16_t Style() const { return style_; }
    void Style(int16_t value);
    // The edit text; in the list style the selected item's. Setting it in
    // the list style selects the item of that text, and raises 383 when
    // there is none.
    std::string Text() const;
    void Text(const std::string& value);
    bool Locked() const { return locked_; }
    void Locked(bool value);

    EventHandler Change;
    void retire() override;

protected:
    void insertRow(int row, const std::string& text) override;
    void removeRow(int row) override;
    void clearRows() override;
    void setRowText(int row, const std::string& text) override;
    int currentRow() const override;
    void setCurrentRow(int row) override;

private:
    QComboBox* box() const;

    int16_t style_ = vbComboDropdown;
    bool locked_ = false;
    int selectedRow_ = -1;
};

} // namespace platform::forms
