/*
 * Keeps a list as two parallel vectors, the texts and their 32-bit item data, and passes each
 * change of rows or texts to the widget through the virtual row methods. The vectors change before
 * the widget does, so code that the widget triggers already finds the new contents. The selection
 * is not stored here: ListIndex reads it from the widget and writes it there. A subclass reports a
 * changed selection through selectionChanged, which turns it into Click.
 */
#include "platform/forms/ListControl.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cctype>

namespace platform::forms {

namespace {

bool lessCaseBlind(const std::string& a, const std::string& b)
{
    // Compares byte by byte, so "apple" comes before "Banana" although 'B' is the smaller byte.
    // The casts matter because tolower is undefined for a negative char.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

ListControl::ListControl(const ControlPlace& place)
    : Control(place)
{
    setOwnClicks(true);
}

const PropertyTable& ListControl::properties() const
{
    using P = PropertyRows<ListControl>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("ListIndex", &ListControl::ListIndex, &ListControl::ListIndex),
            P::readOnly("ListCount", &ListControl::ListCount),
            P::value("Sorted", &ListControl::Sorted, &ListControl::Sorted),
        });
    return table;
}

void ListControl::AddItem(const std::string& item, std::optional<int16_t> index)
{
    int row = static_cast<int>(items_.size());
    if (index) {
        // An index equal to ListCount() is allowed and appends.
        if (*index < 0 || *index > ListCount())
            core::raise(core::vbErrInvalidCall);
        row = *index;
    } else if (sorted_) {
        // The binary search relies on the rows being in this same order. Equal texts keep their
        // order of arrival: "BEE" added to "Ant", "bee" gets row 2.
        row = static_cast<int>(
            std::upper_bound(items_.begin(), items_.end(), item, lessCaseBlind) - items_.begin());
    }
    items_.insert(items_.begin() + row, item);
    itemData_.insert(itemData_.begin() + row, 0);
    newIndex_ = static_cast<int16_t>(row);
    insertRow(row, item);
}

void ListControl::RemoveItem(int16_t index)
{
    if (index < 0 || index >= ListCount())
        core::raise(core::vbErrInvalidCall);
    items_.erase(items_.begin() + index);
    itemData_.erase(itemData_.begin() + index);
    removeRow(index);
}

void ListControl::Clear()
{
    items_.clear();
    itemData_.clear();
    newIndex_ = -1;
    clearRows();
}

std::string ListControl::List(int16_t index) const
{
    return index >= 0 && index < ListCount() ? items_[static_cast<size_t>(index)] : std::string();
}

void ListControl::List(int16_t index, const std::string& item)
{
    if (index < 0 || index >= ListCount())
        core::raise(381, Name(), "Invalid property array index");
    items_[static_cast<size_t>(index)] = item;
    setRowText(index, item);
}

int16_t ListControl::ListCount() const
{
    return static_cast<int16_t>(items_.size());
}

int16_t ListControl::ListIndex() const
{
    return static_cast<int16_t>(currentRow());
}

void ListControl::ListIndex(int16_t index)
{
    if (index < -1 || index >= ListCount())
        core::raise(380);
    setCurrentRow(index);
}

int32_t ListControl::ItemData(int16_t index) const
{
    if (index < 0 || index >= ListCount())
        core::raise(381, Name(), "Invalid property array index");
    return itemData_[static_cast<size_t>(index)];
}

void ListControl::ItemData(int16_t index, int32_t value)
{
    if (index < 0 || index >= ListCount())
        core::raise(381, Name(), "Invalid property array index");
    itemData_[static_cast<size_t>(index)] = value;
}

void ListControl::selectionChanged()
{
    // Losing the selection gives row -1 and raises no Click.
    if (currentRow() >= 0)
        raiseClick();
}

} // namespace platform::forms
