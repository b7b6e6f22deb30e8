#pragma once

#include "platform/core/Convert.h"
#include "platform/core/Variant.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::forms {

class Control;

// How a property's type crosses the by-name interface. OLE colours are
// unsigned in the controls and a Long at the interface.
template <class T> struct PropertyValue;
template <> struct PropertyValue<bool> {
    static core::Variant toVariant(bool v) { return core::Variant(v); }
    static bool fromVariant(const core::Variant& v) { return core::CBool(v); }
};
template <> struct PropertyValue<int16_t> {
    static core::Variant toVariant(int16_t v) { return core::Variant(v); }
    static int16_t fromVariant(const core::Variant& v) { return core::CInt(v); }
};
template <> struct PropertyValue<int32_t> {
    static core::Variant toVariant(int32_t v) { return core::Variant(v); }
    static int32_t fromVariant(const core::Variant& v) { return core::CLng(v); }
};
template <> struct PropertyValue<uint32_t> {
    static core::Variant toVariant(uint32_t v) { return core::Variant(static_cast<int32_t>(v)); }
    static uint32_t fromVariant(const core::Variant& v) { return static_cast<uint32_t>(core::CLng(v)); }
};
template <> struct PropertyValue<double> {
    static core::Variant toVariant(double v) { return core::Variant(v); }
    static double fromVariant(const core::Variant& v) { return core::CDbl(v); }
};
template <> struct PropertyValue<std::string> {
    static core::Variant toVariant(const std::string& v) { return core::Variant(v); }
    static std::string fromVariant(const core::Variant& v) { return core::CStr(v); }
};

template <class T>
concept NamedPropertyType = requires(const T& value, const core::Variant& v)
{
    {
        PropertyValue<T>::toVariant(value)
        } -> std::same_as<core::Variant>;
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

// One property of a control class. A row without a setter is read-only by
// name. A row with a default is kept in a user control's property bag
// (left out while it holds the default).
struct PropertyRow {
    std::string name;
    std::function<core::Variant(const Control&)> get;
    std::function<void(Control&, const core::Variant&)> let;
    std::optional<core::Variant> bagDefault;
    // The default is the control's name in its host (a caption's).
    bool defaultIsDisplayName = false;

    bool isSaved() const { return bagDefault || defaultIsDisplayName; }
    PropertyRow&& saved(core::Variant defaultValue) &&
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

// The rows of one control class C, made from its typed accessors, so a
// property reads and writes by name exactly as through them.
template <class C> struct PropertyRows {
    template <class B1, class G, class B2, class S>
    requires PropertyAccessors<G, S> && std::derived_from<C, B1> && std::derived_from<C, B2>
    static PropertyRow value(std::string name, G (B1::*get)() const, void (B2::*set)(S))
    {
        using T = std::remove_cvref_t<G>;
        return { std::move(name), getter(get),
            [set](Control& c, const core::Variant& v) {
                (static_cast<C&>(c).*set)(PropertyValue<T>::fromVariant(v));
            },
            {}, false };
    }

    template <class B, class G>
    requires NamedPropertyType<std::remove_cvref_t<G>> && std::derived_from<C, B>
    static PropertyRow readOnly(std::string name, G (B::*get)() const)
    {
        return { std::move(name), getter(get), {}, {}, false };
    }

private:
    template <class B, class G> static auto getter(G (B::*get)() const)
    {
        return [get](const Control& c) {
            return PropertyValue<std::remove_cvref_t<G>>::toVariant((static_cast<const C&>(c).*get)());
        };
    }
};

// The properties of a control class: those of its base, then its own. A
// row named like one of the base (without regard to case) takes that row's
// place, so the order by name stays the base's.
class PropertyTable {
public:
    PropertyTable(std::initializer_list<PropertyRow> rows);
    PropertyTable(const PropertyTable& base, std::vector<PropertyRow> rows);

    const PropertyRow* find(std::string_view name) const;
    const std::vector<PropertyRow>& rows() const { return rows_; }
    // The rows a property bag keeps, in the order they are written.
    std::vector<const PropertyRow*> savedRows() const;

private:
    void add(PropertyRow row);

    std::vector<PropertyRow> rows_;
    // Names of the saved rows in the order declared, the base's first.
    std::vector<std::string> savedOrder_;
};

} // namespace platform::forms
