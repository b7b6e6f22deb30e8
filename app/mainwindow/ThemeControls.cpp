/*
 * Answers the theme's lookups from the form's control collection at the time of the call. Nothing
 * is cached, and the returned pointers stay the form's own.
 */
#include "app/mainwindow/ThemeControls.h"

#include "platform/forms/Form.h"

FormThemeControls::FormThemeControls(
    platform::forms::Form& form, std::function<void()> refreshCommandBars, EditorCanvas* const* canvas)
    : form_(form)
    , refreshCommandBars_(std::move(refreshCommandBars))
    , canvas_(canvas)
{
}

std::vector<platform::forms::Control*> FormThemeControls::named(std::string_view name) const
{
    // The array test comes first, so an array's name yields its elements and not a single control.
    if (form_.Controls().elementCount(name) > 0)
        return form_.Controls().elements(name);
    if (platform::forms::Control* control = form_.Controls().find(name))
        return { control };
    return {};
}

std::vector<platform::forms::Control*> FormThemeControls::ofType(std::string_view typeName) const
{
    std::vector<platform::forms::Control*> found;
    for (platform::forms::Control& control : form_.Controls())
        if (control.TypeName() == typeName)
            found.push_back(&control);
    return found;
}

void FormThemeControls::RefreshCommandBars()
{
    // Calling an empty std::function throws std::bad_function_call, and empty is the constructor's
    // default here.
    if (refreshCommandBars_)
        refreshCommandBars_();
}
