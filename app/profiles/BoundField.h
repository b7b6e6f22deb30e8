#pragma once

#include "app/profiles/RecordField.h"
#include "platform/core/Convert.h"
#include "platform/forms/Control.h"
#include "platform/forms/ControlTable.h"

#include <string_view>

// How a record field's value shows in a control's property.
namespace field_shown {

// As it stands, with the run-time's conversion either way.
struct Same {
    static platform::core::Variant toControl(const platform::core::Variant& value) { return value; }
    static platform::core::Variant toField(const platform::core::Variant& value) { return value; }
};

// A flag stored as 1 (on) or 0, shown as a pressed or released toggle.
struct Flag {
    static platform::core::Variant toControl(const platform::core::Variant& value)
    {
        return platform::core::Variant(platform::core::CLng(value) == 1);
    }
    static platform::core::Variant toField(const platform::core::Variant& value)
    {
        return platform::core::Variant(int16_t(platform::core::CBool(value) ? 1 : 0));
    }
};

// A number from 1, shown as a list index from 0.
struct FromOne {
    static platform::core::Variant toControl(const platform::core::Variant& value)
    {
        return platform::core::Variant(platform::core::CLng(value) - 1);
    }
    static platform::core::Variant toField(const platform::core::Variant& value)
    {
        return platform::core::Variant(platform::core::CLng(value) + 1);
    }
};

} // namespace field_shown

namespace bound_field_detail {

template <class M> struct RecordSource;
template <class F, class R> struct RecordSource<R& (F::*)()> {
    using Form = F;
};

template <auto Record, auto Member, class Shown>
void load(typename RecordSource<decltype(Record)>::Form& form, platform::forms::Control& control,
    std::string_view property)
{
    const auto& record = (form.*Record)();
    control.letProperty(property, Shown::toControl(platform::core::Variant(record.*Member)));
}

template <auto Record, auto Member, class Shown>
void store(typename RecordSource<decltype(Record)>::Form& form, platform::forms::Control& control,
    std::string_view property)
{
    letValue((form.*Record)().*Member, Shown::toField(control.getProperty(property)));
}

} // namespace bound_field_detail

// A control table's field column: the control's property shows and edits
// Member of the record that the form's member function Record gives.
//   boundField<&FrmCapsilo::CurrentProfile, &clsMakro::Filename>("Text")
template <auto Record, auto Member, class Shown = field_shown::Same>
constexpr platform::forms::FieldBinding<typename bound_field_detail::RecordSource<decltype(Record)>::Form>
boundField(std::string_view property)
{
    return { property, &bound_field_detail::load<Record, Member, Shown>,
        &bound_field_detail::store<Record, Member, Shown> };
}
