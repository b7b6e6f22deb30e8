#pragma once

#include "platform/forms/ControlContainer.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Units.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::forms {

template <class F> struct ControlKind {
    Control& (*make)(F& form, const ControlPlace& place);
    void (*caption)(Control& control, const std::string& text);
};

// A row's field column: the member of a record of the form that the
// control's value property shows and edits. load puts the field's value
// into the property (none: the form shows the field itself), store the
// property's value into the field; the program makes them from its record
// types.
template <class F> struct FieldBinding {
    std::string_view property = {};
    void (*load)(F& form, Control& control, std::string_view property) = nullptr;
    void (*store)(F& form, Control& control, std::string_view property) = nullptr;
};

// A form's design-time controls as one table: one row per control, in the
// order they are made. A row names the control, its kind and the form's
// field that holds it (both from the field: field<&FrmSplash::LVersion>),
// its container (an earlier row's name, or "" for the form), its geometry in
// twips, and its caption: a language text number, or 0 for the design text.
template <class F> struct ControlRow {
    std::string_view name;
    ControlKind<F> kind;
    std::string_view container = {};
    // Twips; without a left edge the control keeps its place, and a size
    // not given stays.
    std::optional<double> left = {}, top = {}, width = {}, height = {};
    int32_t text = 0;
    std::string_view caption = {};
    // None: the control edits no field.
    FieldBinding<F> field = {};
};

namespace detail {

template <class M> struct FieldOf;
template <class F, class T> struct FieldOf<T * F::*> {
    using FormType = F;
    using ControlType = T;
};

template <auto Member>
Control& makeField(typename FieldOf<decltype(Member)>::FormType& form, const ControlPlace& place)
{
    using T = typename FieldOf<decltype(Member)>::ControlType;
    T& control = form.Controls().template make<T>(place);
    form.*Member = &control;
    return control;
}

template <auto Member> void captionOf(Control& control, const std::string& text)
{
    using T = typename FieldOf<decltype(Member)>::ControlType;
    if constexpr (requires(T & c) { c.Caption(text); })
        static_cast<T&>(control).Caption(text);
}

// Whole pixels of a length in twips, in the units of the container's scale.
inline std::optional<double> inScale(const std::optional<double>& twips, const ControlContainer& container)
{
    if (!twips)
        return std::nullopt;
    return pixelsToScale(twipsToPixels(*twips), container.containerScaleMode());
}

// 730 when no control has the name, 13 for one that holds no controls.
template <class F> ControlContainer& containerNamed(F& form, std::string_view name)
{
    if (name.empty())
        return form;
    auto* container = dynamic_cast<ControlContainer*>(&form.Controls().Item(name));
    if (!container)
        core::raise(core::vbErrTypeMismatch, std::string(name));
    return *container;
}

} // namespace detail

// The kind of a row, from the form's field: makes a control of the field's
// type and stores it in the field.
template <auto Member>
inline constexpr ControlKind<typename detail::FieldOf<decltype(Member)>::FormType> field {
    &detail::makeField<Member>, &detail::captionOf<Member>
};

// The caption of language text n.
using TextLookup = std::function<std::string(int32_t n)>;

// Makes the table's controls on the form, in table order: each in its
// container, moved to its geometry, given its caption (its language text when
// it has a number) and held in its field.
template <class F, size_t N>
void makeControls(F& form, const ControlRow<F> (&rows)[N], const TextLookup& texts = {})
{
    for (const ControlRow<F>& row : rows) {
        ControlContainer& container = detail::containerNamed(form, row.container);
        Control& control = row.kind.make(form, ControlPlace { &form, &container, std::string(row.name), -1 });
        if (row.left)
            control.Move(*detail::inScale(row.left, container), detail::inScale(row.top, container),
                detail::inScale(row.width, container), detail::inScale(row.height, container));
        if (row.text != 0 && texts)
            row.kind.caption(control, texts(row.text));
        else if (!row.caption.empty())
            row.kind.caption(control, std::string(row.caption));
    }
}

// The rows' language texts as captions, in table order: for a form that
// makes its controls with their design captions and sets its texts later
// in its load.
template <class F, size_t N>
void captionTexts(F& form, const ControlRow<F> (&rows)[N], const TextLookup& texts)
{
    for (const ControlRow<F>& row : rows)
        if (row.text != 0)
            row.kind.caption(form.Controls().Item(row.name), texts(row.text));
}

// Every bound row's field into its control, in table order.
template <class F, size_t N> void loadFields(F& form, const ControlRow<F> (&rows)[N])
{
    for (const ControlRow<F>& row : rows)
        if (row.field.load)
            row.field.load(form, form.Controls().Item(row.name), row.field.property);
}

// Every bound row's control back into its field, in table order; with a
// name, that control's row only. A value that does not convert raises the
// conversion's error and leaves the field as it was.
template <class F, size_t N>
void storeFields(F& form, const ControlRow<F> (&rows)[N], std::string_view name = {})
{
    for (const ControlRow<F>& row : rows)
        if (row.field.store && (name.empty() || row.name == name))
            row.field.store(form, form.Controls().Item(row.name), row.field.property);
}

} // namespace platform::forms
