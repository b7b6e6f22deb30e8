// The form's properties: look, geometry and scale, window state.
#include "platform/forms/Form.h"

#include "platform/core/VbError.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Units.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/WidgetLook.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/ui/internal/WindowTable.h"

#include <QIcon>

namespace platform::forms {

void Form::Caption(std::string value)
{
    caption_ = std::move(value);
    if (window_)
        window_->setWindowTitle(QString::fromStdString(caption_));
}

void Form::Icon(const std::string& pictureFile)
{
    iconFile_ = pictureFile;
    if (window_)
        window_->setWindowIcon(pictureFile.empty() ? QIcon() : QIcon(QString::fromStdString(pictureFile)));
}

void Form::BorderStyle(int16_t value)
{
    if (value < vbBSNone || value > vbSizableToolWindow)
        core::raise(380);
    // Only the field changes; a window that already exists is not restyled here.
    borderStyle_ = value;
}

void Form::ShowInTaskbar(bool value)
{
    const bool changed = value != showInTaskbar_;
    showInTaskbar_ = value;
    // A hidden window is not told now; its showEvent does so when the form is to stay off the
    // taskbar.
    if (changed && window_ && window_->isVisible())
        window_->tellTaskbarEntry();
}

int16_t Form::WindowState() const
{
    if (!window_)
        return windowState_;
    // The user can change the state too, so a live window is asked instead of the field. Minimized
    // is tested first because a Qt window can carry the minimized and maximized flags together.
    if (window_->isMinimized())
        return vbMinimized;
    return window_->isMaximized() ? vbMaximized : vbNormal;
}

void Form::WindowState(int16_t value)
{
    if (value < vbNormal || value > vbMaximized)
        core::raise(380);
    windowState_ = value;
    // The show calls below would make a hidden window visible, so for one the state is only
    // remembered.
    if (!window_ || !window_->isVisible())
        return;
    if (value == vbMinimized)
        window_->showMinimized();
    else if (value == vbMaximized)
        window_->showMaximized();
    else
        window_->showNormal();
}

bool Form::Visible() const
{
    return window_ && window_->isVisible();
}

void Form::Visible(bool value)
{
    if (value)
        Show();
    else
        Hide();
}

void Form::Enabled(bool value)
{
    enabled_ = value;
    if (window_)
        window_->setEnabled(value);
}

void Form::MousePointer(int16_t value)
{
    mousePointer_ = value;
    if (window_)
        showPointer(window_, value, mouseIcon_);
}

void Form::MouseIcon(ole::Picture picture)
{
    mouseIcon_ = ole::hasPicture(picture) ? std::move(picture) : nullptr;
    // Setting the same pointer again applies the new icon; with another pointer the icon just
    // waits in its field.
    if (mousePointer_ == vbCustom)
        MousePointer(vbCustom);
}

void Form::ambientChanged(const std::string& propertyName)
{
    // Only user controls placed directly on the form are told; one inside another container has a
    // different Container().
    for (Control& c : controls_)
        if (auto* user = dynamic_cast<UserControl*>(&c); user && &user->Container() == this)
            user->ambientChanged(propertyName);
}

void Form::BackColor(uint32_t value)
{
    // Only a surface that already exists is updated; one made later copies the colour from the
    // field in surface().
    if (surface_)
        surface_->BackColor(value);
    backColor_ = value;
    if (window_)
        paintColors(window_, backColor_, foreColor_, true);
    ambientChanged("BackColor");
}

void Form::ForeColor(uint32_t value)
{
    if (surface_)
        surface_->ForeColor(value);
    foreColor_ = value;
    ambientChanged("ForeColor");
}

void Form::Font(ole::Font font)
{
    // Raised before the assignment, so a null font leaves the old one in place.
    if (!font)
        core::raise(core::vbErrObjectNotSet);
    font_ = std::move(font);
    if (window_)
        window_->setFont(toQFont(*font_));
}

double Form::Left() const
{
    // The fields hold pixels and count only until there is a window; from then on its outer
    // geometry, frame included, is the answer.
    return pixelsToTwips(window_ ? window_->outerGeometry().x() : left_);
}

double Form::Top() const
{
    return pixelsToTwips(window_ ? window_->outerGeometry().y() : top_);
}

double Form::Width() const
{
    return pixelsToTwips(window_ ? window_->outerGeometry().width() : width_);
}

double Form::Height() const
{
    return pixelsToTwips(window_ ? window_->outerGeometry().height() : height_);
}

void Form::Move(
    double left, std::optional<double> top, std::optional<double> width, std::optional<double> height)
{
    // Both sizes are checked before anything changes, so a refused call leaves the form as it was.
    if ((width && *width < 0) || (height && *height < 0))
        core::raise(380);
    positioned_ = true;
    if (width || height)
        outerSizeGiven();
    const auto px = [](std::optional<double> v) {
        return v ? std::optional<int32_t>(twipsToPixels(*v)) : std::nullopt;
    };
    // An omitted top is filled in with the current one, but an omitted width or height stays empty
    // so that setFrame keeps that size.
    setFrame(twipsToPixels(left), top ? twipsToPixels(*top) : twipsToPixels(Top()), px(width), px(height));
}

void Form::setFrame(int32_t x, int32_t y, std::optional<int32_t> width, std::optional<int32_t> height)
{
    if (!window_) {
        left_ = x;
        top_ = y;
        width_ = width.value_or(width_);
        height_ = height.value_or(height_);
        return;
    }
    // Callers give outer sizes while Qt resizes the client area, so the frame is taken off. With a
    // frame 8 pixels wide in total, an outer width of 408 gives a client width of 400; a width
    // smaller than the frame ends as 0.
    const QSize frame = window_->outerGeometry().size() - window_->size();
    const int32_t w = width ? *width - frame.width() : window_->width();
    const int32_t h = height ? *height - frame.height() : window_->height();
    // Moved first: the resize runs Form_Resize, which may place the form
    // again, and has the last word.
    window_->move(x, y);
    // Equal limits mark a fixed-size window, which resize() could not take past them; setFixedSize
    // moves both limits along with the size.
    if (window_->minimumSize() == window_->maximumSize())
        window_->setFixedSize(std::max(0, w), std::max(0, h));
    else
        window_->resize(std::max(0, w), std::max(0, h));
    rememberFrame(positioned_);
}

void Form::Left(double twips)
{
    Move(twips);
}
void Form::Top(double twips)
{
    Move(Left(), twips);
}

void Form::Width(double twips)
{
    if (twips < 0)
        core::raise(380);
    outerSizeGiven();
    // Goes to setFrame directly and not through Move, so giving a size does not mark the form as
    // positioned.
    setFrame(twipsToPixels(Left()), twipsToPixels(Top()), twipsToPixels(twips), std::nullopt);
}

void Form::Height(double twips)
{
    if (twips < 0)
        core::raise(380);
    outerSizeGiven();
    setFrame(twipsToPixels(Left()), twipsToPixels(Top()), std::nullopt, twipsToPixels(twips));
}

void Form::ClientSize(double width, double height)
{
    if (width < 0 || height < 0)
        core::raise(380);
    const int32_t w = twipsToPixels(width), h = twipsToPixels(height);
    if (!window_) {
        width_ = w;
        height_ = h;
        // Tells that width_ and height_ now hold a client size, until outerSizeGiven() clears the
        // mark.
        clientSized_ = true;
        return;
    }
    const QSize frame = window_->outerGeometry().size() - window_->size();
    // setFrame takes the same frame off again, so the client area ends up exactly w by h.
    setFrame(twipsToPixels(Left()), twipsToPixels(Top()), w + frame.width(), h + frame.height());
    // A frame still to come is added then.
    clientPending_ = !frameKnown_;
}

void Form::outerSizeGiven()
{
    // An outer size replaces an earlier client size request: the pending frame correction is
    // dropped if there is a window, the client-size mark if there is none.
    if (window_)
        clientPending_ = false;
    else
        clientSized_ = false;
}

void Form::ScaleMode(int16_t value)
{
    checkScaleMode(value);
    if (surface_)
        surface_->ScaleMode(value);
    scaleMode_ = value;
}

double Form::ScaleWidth() const
{
    const int32_t w = window_ ? window_->width() : width_;
    return pixelsToScale(w, scaleMode_);
}

double Form::ScaleHeight() const
{
    const int32_t h = window_ ? window_->height() : height_;
    return pixelsToScale(h, scaleMode_);
}

void Form::TopMost(bool value)
{
    topMost_ = value;
    // The flags limit the call to the stacking order, so the four zeros are ignored and the window
    // is not activated.
    if (window_)
        ui::SetWindowPos(ui::hwndOf(window_), value ? ui::HWND_TOPMOST : ui::HWND_NOTOPMOST, 0, 0, 0, 0,
            ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
}

void Form::Opacity(uint8_t alpha)
{
    opacity_ = alpha;
    // Maps 0 to 255 onto 0.0 to 1.0, so 51 gives 0.2; an integer divisor would leave only 0 and 1.
    if (window_)
        window_->setWindowOpacity(alpha / 255.0);
}

void Form::WindowRegion(gdi::HRGN region)
{
    // With a window the region is handed straight on and region_ stays untouched. Without one the
    // form keeps the handle and deletes the one it held before.
    if (window_) {
        ui::setWindowShape(ui::hwndOf(window_), region);
        return;
    }
    if (region_)
        gdi::DeleteObject(region_);
    region_ = region;
}

void Form::Refresh()
{
    // repaint() paints before it returns, where update() would only queue a paint event.
    if (window_)
        window_->repaint();
}

void Form::SetFocus()
{
    if (window_) {
        window_->activateWindow();
        window_->setFocus(Qt::OtherFocusReason);
    }
}

void Form::ZOrder(int16_t position)
{
    if (!window_)
        return;
    // Zero brings the form to the front and any other value sends it to the back. Without a window
    // the request is dropped, not remembered.
    if (position == 0)
        window_->raise();
    else
        window_->lower();
}

} // namespace platform::forms
