#pragma once

#include "platform/gdi/Fonts.h"

#include <functional>
#include <memory>
#include <string_view>

namespace platform::gdi {

// Makes the process's one GUI application when none exists yet; the window
// layer owns it and installs the hook, so text drawn before the first window
// gets the same application that the windows use later.
using GuiApplicationHook = void (*)();
void setGuiApplicationHook(GuiApplicationHook hook);
// Whether a GUI application runs, made through the hook when none does yet.
bool guiAvailable();

// One font as QPainter draws it, hinted and without antialiasing, as GDI
// draws text; a pixel is part of a glyph when it is at least half covered.
// Needs a GUI application, which the hook makes when none runs yet.
class GlyphRenderer {
public:
    // None when no font can be rendered in this process.
    static std::shared_ptr<GlyphRenderer> of(const FontObject& font);
    ~GlyphRenderer();

    const TEXTMETRIC& metrics() const { return metrics_; }
    int advance(std::string_view utf8) const;
    // Counter-clockwise rotation of the text, in degrees.
    double escapement() const { return escapement_; }

    // Draws one line: its cell (advance x metrics().tmHeight) has its top-left
    // corner at (ox, oy) in the line's own coordinates, which are rotated by
    // the escapement about (refX, refY) in device pixels. f(y, x0, x1) gets the
    // glyph runs inside the window.
    void render(std::string_view utf8, double refX, double refY, double ox, double oy, const RECT& window,
        const std::function<void(int, int, int)>& f) const;

private:
    struct Face;
    explicit GlyphRenderer(std::unique_ptr<Face> face);
    static std::shared_ptr<GlyphRenderer> symbolRenderer(const FontObject& font, std::unique_ptr<Face> face);

    std::unique_ptr<Face> face_;
    TEXTMETRIC metrics_;
    double escapement_ = 0;
};

} // namespace platform::gdi
