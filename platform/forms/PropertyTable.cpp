/*
 * Builds a table of property rows in which a later row replaces an earlier one of the same name,
 * ignoring case, so a table made from a base can override its rows. The names of saved rows are
 * kept in a list of their own, which fixes the order in which savedRows returns them.
 */
#include "platform/forms/PropertyTable.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform::forms {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

PropertyTable::PropertyTable(std::initializer_list<PropertyRow> rows)
{
    for (const PropertyRow& row : rows)
        add(row);
}

PropertyTable::PropertyTable(const PropertyTable& base, std::vector<PropertyRow> rows)
    : rows_(base.rows_)
    , savedOrder_(base.savedOrder_)
{
    for (PropertyRow& row : rows)
        add(std::move(row));
}

void PropertyTable::add(PropertyRow row)
{
    // Checked before either list changes, so a refused row leaves the table as it was.
    if (row.isSaved() && !row.let)
        throw std::logic_error("a read-only property cannot be kept in a property bag: " + row.name);
    // A name is listed once, so an overriding row keeps the base's place in the saving order. This
    // must come before the row is moved from below.
    if (row.isSaved() && std::none_of(savedOrder_.begin(), savedOrder_.end(), [&](const std::string& name) {
            return sameName(name, row.name);
        }))
        savedOrder_.push_back(row.name);
    auto same = std::find_if(
        rows_.begin(), rows_.end(), [&](const PropertyRow& r) { return sameName(r.name, row.name); });
    if (same != rows_.end())
        *same = std::move(row);
    else
        rows_.push_back(std::move(row));
}

const PropertyRow* PropertyTable::find(std::string_view name) const
{
    for (const PropertyRow& row : rows_)
        if (sameName(row.name, name))
            return &row;
    return nullptr;
}

std::vector<const PropertyRow*> PropertyTable::savedRows() const
{
    std::vector<const PropertyRow*> saved;
    for (const std::string& name : savedOrder_)
        if (const PropertyRow* row = find(name); row && row->isSaved())
            saved.push_back(row);
    return saved;
}

} // namespace platform::forms
