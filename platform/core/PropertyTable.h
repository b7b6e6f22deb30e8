#pragma once

#include "platform/core/Convert.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::core {

// How a property's type crosses the by-name interface. OLE colours are
// unsigned in the objects and a Long at the interface.
template <class T> struct PropertyValue;
template <> struct PropertyValue<bool> {
    static Variant toVariant(bool v) { return Variant(v); }
    static bool fromVariant(const Variant& v) { return CBool(v); }
};
template <> struct PropertyValue<uint8_t> {
    static Variant toVariant(uint8_t v) { return Variant(v); }
    static uint8_t fromVariant(const Variant& v) { return CByte(v); }
};
template <> struct PropertyValue<int16_t> {
    static Variant toVariant(int16_t v) { return Variant(v); }
    static int16_t fromVariant(const Variant& v) { return CInt(v); }
};
template <> struct PropertyValue<int32_t> {
    static Variant toVariant(int32_t v) { return Variant(v); }
    static int32_t fromVariant(const Variant& v) { return CLng(v); }
};
template <> struct PropertyValue<uint32_t> {
    static Variant toVariant(uint32_t v) { return Variant(static_cast<int32_t>(v)); }
    static uint32_t fromVariant(const Variant& v) { return static_cast<uint32_t>(CLng(v)); }
};
template <> struct PropertyValue<double> {
    static Variant toVariant(double v) { return Variant(v); }
    static double fromVariant(const Variant& v) { return CDbl(v); }
};
template <> struct PropertyValue<std::string> {
    static Variant toVariant(const std::string& v) { return Variant(v); }
    static std::string fromVariant(const Variant& v) { return CStr(v); }
};

template <class T>
concept NamedPropertyType = requires(const T& value, const Variant& v)
{
    {
        PropertyValue<T>::toVariant(value)
        } -> std::same_as<Variant>;
    {
        PropertyValue<T>::fromVariant(v)
        } -> std::same_as<T>;
};

// A getter and a setter that make one property: the same type both ways,
// and one the by-name interface carries.
template <class Get, class Set>
concept PropertyAccessors
    = NamedPropertyType<std::remove_cvref_t<Get>> && std::same_as<std::remove_cvref_t<Get>,
        std::remove_cvref_t<Set>>;

// Property names compare without regard to case, as late-bound callers
// spell them.
bool samePropertyName(std::string_view a, std::string_view b);
// A bag could not read a read-only property back: a fault of the table.
[[noreturn]] void rejectSavedReadOnlyProperty(const std::string& name);

// One property of the classes of Owner. A row without a setter is read-only
// by name. A row with a default is kept in a property bag (left out while it
// holds the default).
template <class Owner> struct PropertyRow {
    std::string name;
    std::function<Variant(const Owner&)> get;
    std::function<void(Owner&, const Variant&)> let;
    std::optional<Variant> bagDefault;
    // The default is the object's name in its host (a caption's).
    bool defaultIsDisplayName = false;

    bool isSaved() const { return bagDefault || defaultIsDisplayName; }
    PropertyRow&& saved(Variant defaultValue) &&
    {
        bagDefault = std::move(defaultValue);
        return std::move(*this);
    }
    PropertyRow&& savedWithDisplayName() &&
    {
        defaultIsDisplayName = true;
        return std::move(*this);
    }
};

// The rows of one class C among those of Owner, made from its typed
// accessors, so a property reads and writes by name exactly as through them.
template <class Owner, class C = Owner> struct PropertyRows {
    template <class B1, class G, class B2, class S>
    requires PropertyAccessors<G, S> && std::derived_from<C, B1> && std::derived_from<C, B2>
    static PropertyRow<Owner> value(std::string name, G (B1::*get)() const, void (B2::*set)(S))
    {
        using T = std::remove_cvref_t<G>;
        return { std::move(name), getter(get),
            [set](
                Owner& o, const Variant& v) { (static_cast<C&>(o).*set)(PropertyValue<T>::fromVariant(v)); },
            {}, false };
    }

    template <class B, class G>
    requires NamedPropertyType<std::remove_cvref_t<G>> && std::derived_from<C, B>
    static PropertyRow<Owner> readOnly(std::string name, G (B::*get)() const)
    {
        return { std::move(name), getter(get), {}, {}, false };
    }

private:
    template <class B, class G> static auto getter(G (B::*get)() const)
    {
        return [get](const Owner& o) {
            return PropertyValue<std::remove_cvref_t<G>>::toVariant((static_cast<const C&>(o).*get)());
        };
    }
};

// The properties of a class: those of its base, then its own. A row named
// like one of the base takes that row's place, so the order by name stays
// the base's.
template <class Owner> class PropertyTable {
public:
    using Row = PropertyRow<Owner>;

    PropertyTable(std::initializer_list<Row> rows)
    {
        for (const Row& row : rows)
            add(row);
    }
    PropertyTable(const PropertyTable& base, std::vector<Row> rows)
        : rows_(base.rows_)
        , savedOrder_(base.savedOrder_)
    {
        for (Row& row : rows)
            add(std::move(row));
    }

    const Row* find(std::string_view name) const
    {
        for (const Row& row : rows_)
            if (samePropertyName(row.name, name))
                return &row;
        return nullptr;
    }
    const std::vector<Row>& rows() const { return rows_; }
    // The rows a property bag keeps, in the order they are written.
    std::vector<const Row*> savedRows() const
    {
        std::vector<const Row*> saved;
        for (const std::string& name : savedOrder_)
            if (const Row* row = find(name); row && row->isSaved())
                saved.push_back(row);
        return saved;
    }

    // A property by name, as late-bound callers reach it. A name the table
    // does not have (or writing a read-only one) raises 438 from source; a
    // value the property refuses raises 380.
    Variant get(const Owner& owner, std::string_view name, const std::string& source) const
    {
        const Row* row = find(name);
        if (!row)
            raise(438, source);
        return row->get(owner);
    }
    void let(Owner& owner, std::string_view name, const Variant& value, const std::string& source) const
    {
        const Row* row = find(name);
        if (!row || !row->let)
            raise(438, source);
        try {
            row->let(owner, value);
        } catch (const VbError& e) {
            if (e.number() == vbErrTypeMismatch || e.number() == vbErrOverflow)
                raise(380, source);
            throw;
        }
    }

private:
    void add(Row row)
    {
        if (row.isSaved() && !row.let)
            rejectSavedReadOnlyProperty(row.name);
        auto named = [&](const std::string& n) { return samePropertyName(n, row.name); };
        if (row.isSaved() && std::none_of(savedOrder_.begin(), savedOrder_.end(), named))
            savedOrder_.push_back(row.name);
        auto same = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return named(r.name); });
        if (same != rows_.end())
            *same = std::move(row);
        else
            rows_.push_back(std::move(row));
    }

    std::vector<Row> rows_;
    // Names of the saved rows in the order declared, the base's first.
    std::vector<std::string> savedOrder_;
};

} // namespace platform::core
