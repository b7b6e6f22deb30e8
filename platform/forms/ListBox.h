#pragma once

#include "platform/forms/ListControl.h"

class QListWidget;

namespace platform::forms {

// The list box. Click follows a new selection, DblClick a double click on
// an item.
class ListBox : public ListControl {
public:
    explicit ListBox(const ControlPlace& place);
    std::string TypeName() const override { return "ListBox"; }
    const PropertyTable& properties() const override;

    // The selected item's text, "" without one.
    std::string Text() const;
    bool Selected(int16_t index) const;
    void Selected(int16_t index, bool value);
    // 0 one item, 1 and 2 several.
    int16_t MultiSelect() const { return multiSelect_; }
    void MultiSelect(int16_t value);

protected:
    void insertRow(int row, const std::string& text) override;
    void removeRow(int row) override;
    void clearRows() override;
    void setRowText(int row, const std::string& text) override;
    int currentRow() const override;
    void setCurrentRow(int row) override;

private:
    QListWidget* list() const;

    int16_t multiSelect_ = 0;
};

} // namespace platform::forms
