#pragma once

#include <functional>
#include <string_view>
#include <vector>

class EditorCanvas;
namespace platform::forms {
class Control;
class Form;
} // namespace platform::forms

// The main window's controls as its colour theme reaches them, so that a
// window still being built gives what it has.
class ThemeControls {
public:
    virtual ~ThemeControls() = default;
    // Every element of the control array of that name in index order, or the
    // one control of that name; none when the window has no such control.
    virtual std::vector<platform::forms::Control*> named(std::string_view name) const = 0;
    // Every control of the window whose TypeName() is typeName.
    virtual std::vector<platform::forms::Control*> ofType(std::string_view typeName) const = 0;
    // Both command-bar controls redraw in the skin file of the ribbon layer.
    virtual void RefreshCommandBars() = 0;
    // The editor's canvas, which is no control of the window; none when
    // there is no editor.
    virtual EditorCanvas* canvas() const { return nullptr; }
};

// The controls of a form; the command bars' refresh is handed in by the form
// that has them.
class FormThemeControls : public ThemeControls {
public:
    // canvas: the form's field that holds its editor canvas, if it has one.
    explicit FormThemeControls(platform::forms::Form& form, std::function<void()> refreshCommandBars = {},
        EditorCanvas* const* canvas = nullptr);
    std::vector<platform::forms::Control*> named(std::string_view name) const override;
    std::vector<platform::forms::Control*> ofType(std::string_view typeName) const override;
    void RefreshCommandBars() override;
    EditorCanvas* canvas() const override { return canvas_ ? *canvas_ : nullptr; }

private:
    platform::forms::Form& form_;
    std::function<void()> refreshCommandBars_;
    EditorCanvas* const* canvas_;
};
