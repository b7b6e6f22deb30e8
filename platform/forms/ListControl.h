#pragma once

#include "platform/forms/Control.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::forms {

// The item list that list boxes, combo boxes and file list boxes share.
// Indexes count from 0; ListIndex -1 is no selection.
class ListControl : public Control {
public:
    // At the end, at index, or (Sorted) at its place by case-blind order.
    // 5 for an index outside 0 .. ListCount().
    void AddItem(const std::string& item, std::optional<int16_t> index = {});
    // 5 for an index outside the list.
    void RemoveItem(int16_t index);
    void Clear();
    // "" for an index outside the list.
    std::string List(int16_t index) const;
    // 381 for an index outside the list.
    void List(int16_t index, const std::string& item);
    int16_t ListCount() const;
    int16_t ListIndex() const;
    // -1 .. ListCount() - 1; others raise 380. A new selection raises Click.
    void ListIndex(int16_t index);
    int32_t ItemData(int16_t index) const;
    void ItemData(int16_t index, int32_t value);
    // The index of the item added last, -1 before any.
    int16_t NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void Sorted(bool value) { sorted_ = value; }
    const PropertyTable& properties() const override;

protected:
    explicit ListControl(const ControlPlace& place);

    // The widget's rows.
    virtual void insertRow(int row, const std::string& text) = 0;
    virtual void removeRow(int row) = 0;
    virtual void clearRows() = 0;
    virtual void setRowText(int row, const std::string& text) = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // For subclasses whose widget reports a change of the selection.
    void selectionChanged();

    std::vector<std::string> items_;

private:
    std::vector<int32_t> itemData_;
    int16_t newIndex_ = -1;
    bool sorted_ = false;
};

} // namespace platform::forms
