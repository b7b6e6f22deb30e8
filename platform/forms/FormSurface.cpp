// The form's drawing surface: the picture box's drawing members on the
// client area of the form.
#include "platform/forms/Form.h"

#include "platform/forms/FormWindow.h"

namespace platform::forms {

// Makes the surface on first use and fits it to the current client size on every later call. The
// drawing members therefore go through here and not through surface_, which could still have the
// size from before a resize.
PictureBoxSurface& Form::surface() const
{
    const int32_t w = window_ ? window_->width() : width_;
    const int32_t h = window_ ? window_->height() : height_;
    if (!surface_) {
        surface_ = std::make_unique<PictureBoxSurface>(pixelsToTwips(w), pixelsToTwips(h));
        // A new surface takes over what the form's fields have gathered so far; from then on the
        // form's setters update both.
        surface_->BorderStyle(0);
        surface_->ScaleMode(scaleMode_);
        surface_->ForeColor(foreColor_);
        surface_->BackColor(backColor_);
    } else {
        surface_->Width(pixelsToTwips(w));
        surface_->Height(pixelsToTwips(h));
    }
    return *surface_;
}

PictureBoxSurface* Form::madeSurface() const
{
    // Never makes a surface, but brings an existing one to the window's size. The window's
    // resizeEvent calls it for that effect alone, and its paintEvent skips the image on null.
    return surface_ ? &surface() : nullptr;
}

gdi::HDC Form::hDC() const
{
    return surface().hDC();
}

bool Form::AutoRedraw() const
{
    // Answers without making a surface, because paintEvent asks at each paint, also for forms that
    // never draw.
    return surface_ && surface_->AutoRedraw();
}

void Form::AutoRedraw(bool value)
{
    surface().AutoRedraw(value);
}

const ole::Picture& Form::Picture() const
{
    return surface().Picture();
}

void Form::Picture(ole::Picture picture)
{
    surface().Picture(std::move(picture));
    // The picture is set on the surface, not on the screen; this queues the paint event that shows
    // it.
    if (window_)
        window_->update();
}

ole::Picture Form::Image() const
{
    return surface().Image();
}

void Form::Cls()
{
    surface().Cls();
    if (window_)
        window_->update();
}

void Form::PaintPicture(const ole::Picture& picture, double x1, double y1, std::optional<double> width1,
    std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
    std::optional<double> width2, std::optional<double> height2, gdi::DWORD opcode)
{
    surface().PaintPicture(picture, x1, y1, width1, height1, x2, y2, width2, height2, opcode);
}

void Form::Line(double x1, double y1, double x2, double y2, std::optional<uint32_t> color, LineBox box)
{
    surface().Line(x1, y1, x2, y2, color, box);
}

void Form::Circle(double x, double y, double radius, std::optional<uint32_t> color, double aspect)
{
    surface().Circle(x, y, radius, color, aspect);
}

void Form::PSet(double x, double y, std::optional<uint32_t> color)
{
    surface().PSet(x, y, color);
}

int32_t Form::Point(double x, double y) const
{
    // Even a query can be the first use and make the surface, here as in the getters below, whose
    // values are kept only there.
    return surface().Point(x, y);
}

void Form::Print(const std::string& text)
{
    surface().Print(text);
}

int16_t Form::DrawWidth() const
{
    return surface().DrawWidth();
}

void Form::DrawWidth(int16_t width)
{
    surface().DrawWidth(width);
}

int16_t Form::DrawMode() const
{
    return surface().DrawMode();
}

void Form::DrawMode(int16_t mode)
{
    surface().DrawMode(mode);
}

int16_t Form::FillStyle() const
{
    return surface().FillStyle();
}

void Form::FillStyle(int16_t style)
{
    surface().FillStyle(style);
}

uint32_t Form::FillColor() const
{
    return surface().FillColor();
}

void Form::FillColor(uint32_t color)
{
    surface().FillColor(color);
}

double Form::CurrentX() const
{
    return surface().CurrentX();
}

double Form::CurrentY() const
{
    return surface().CurrentY();
}

void Form::CurrentX(double x)
{
    surface().CurrentX(x);
}

void Form::CurrentY(double y)
{
    surface().CurrentY(y);
}

} // namespace platform::forms
