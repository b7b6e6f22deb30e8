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

// A check box: ticked when the field is 1, and 1 when ticked, 0 otherwise.
struct Ticked {
    static platform::core::Variant toControl(const platform::core::Variant& value)
    {
        return platform::core::Variant(int16_t(platform::core::CLng(value) == 1 ? 1 : 0));
    }
    static platform::core::Variant toField(const platform::core::Variant& value)
    {
        return platform::core::Variant(int16_t(platform::core::CLng(value) == 1 ? 1 : 0));
    }
};

// A text read as the number it begins with (Val), 0 when there is none.
struct LeadingNumber {
    static platform::core::Variant toControl(const platform::core::Variant& value) { return value; }
    static platform::core::Variant toField(const platform::core::Variant& value)
    {
        return platform::core::Variant(platform::core::Val(platform::core::CStr(value)));
    }
};

} // namespace field_shown

namespace bound_field_detail {

template <class M> struct RecordSource;
template <class F, class R> struct RecordSource<R& (F::*)()> {
    using Form = F;
};

template <class Form, auto Record, auto Member, class Shown>
void load(Form& form, platform::forms::Control& control, std::string_view property)
{
    const auto& record = (form.*Record)();
    control.letProperty(property, Shown::toControl(platform::core::Variant(record.*Member)));
}

// A rule with keeps(shown) leaves the field as it is for a value it keeps.
template <class Form, auto Record, auto Member, class Shown>
void store(Form& form, platform::forms::Control& control, std::string_view property)
{
    const platform::core::Variant shown = control.getProperty(property);
    if constexpr (requires { Shown::keeps(shown); })
        if (Shown::keeps(shown))
            return;
    letValue((form.*Record)().*Member, Shown::toField(shown));
}

} // namespace bound_field_detail

// A control table's field column: the control's property shows and edits
// Member of the record that the form's member function Record gives.
//   boundField<&FrmCapsilo::CurrentProfile, &clsMakro::Filename>("Text")
template <auto Record, auto Member, class Shown = field_shown::Same>
constexpr platform::forms::FieldBinding<typename bound_field_detail::RecordSource<decltype(Record)>::Form>
boundField(std::string_view property)
{
    using Form = typename bound_field_detail::RecordSource<decltype(Record)>::Form;
    return { property, &bound_field_detail::load<Form, Record, Member, Shown>,
        &bound_field_detail::store<Form, Record, Member, Shown> };
}

// The same for a form whose Record is a member of a base class it derives from.
template <class Form, auto Record, auto Member, class Shown = field_shown::Same>
constexpr platform::forms::FieldBinding<Form> boundFieldOf(std::string_view property)
{
    return { property, &bound_field_detail::load<Form, Record, Member, Shown>,
        &bound_field_detail::store<Form, Record, Member, Shown> };
}
