/*
 * Passes what the widget and the container report to the UserControl_ handlers, and manages the
 * control's saved properties and its end. placed() runs Initialize once and then loads the saved
 * rows, from a bag or from their defaults; WriteTo() writes the same rows against the same
 * defaults. Ambient values and container scales are looked up afresh at each call. retire() runs
 * Terminate, then retires the constituents, releases the hosted object and lets the base finish.
 */
#include "platform/forms/UserControl.h"

#include "platform/forms/Form.h"
#include "platform/forms/Units.h"
#include "platform/forms/WindowlessHost.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/internal/GdiImage.h"

#include <QPainter>
#include <QWidget>

#include <cctype>

namespace platform::forms {

namespace {

// One flag for the whole process, copied by the constructor. setDesignMode() therefore has to come
// before the control is made and does not reach controls that exist already.
bool& placingInDesignMode()
{
    static bool design = false;
    return design;
}

} // namespace

struct UserControl::WindowlessHost : forms::WindowlessHost {
    using forms::WindowlessHost::WindowlessHost;
};

UserControl::UserControl(const ControlPlace& place, bool windowless)
    : SurfaceControl(place, !windowless)
    , constituents_(*place.form)
    , windowless_(windowless)
    , designMode_(placingInDesignMode())
{
    PictureBoxSurface::BorderStyle(0);
    AutoRedraw(false);
    if (QWidget* w = widget()) {
        w->setFocusPolicy(Qt::StrongFocus);
        if (windowless)
            host_ = std::make_unique<WindowlessHost>(*this, w);
        else
            // Qt hands a press the widget does not accept on to its parent: a
            // user control's mouse input is its own, never its container's.
            w->setAttribute(Qt::WA_NoMousePropagation);
    }
}

UserControl::~UserControl()
{
    // Does nothing more if retire() has ended the hosting already.
    endHosting();
}

void UserControl::setDesignMode(bool design)
{
    placingInDesignMode() = design;
}

void UserControl::hostAs(ole::ComPtr<ole::IUnknown> object, std::function<void()> ended)
{
    object_ = std::move(object);
    objectEnded_ = std::move(ended);
}

void UserControl::endHosting()
{
    // The callback is taken out before it runs, so it runs once even if it leads back here.
    // object_ is still held during the call.
    if (auto ended = std::exchange(objectEnded_, nullptr))
        ended();
    object_.reset();
}

int16_t UserControl::hitTest(int32_t px, int32_t py)
{
    // Stays 0 unless the handler sets it.
    int16_t result = 0;
    UserControl_HitTest(static_cast<float>(px), static_cast<float>(py), result);
    return result;
}

ui::Hwnd UserControl::ContainerHwnd() const
{
    // Climbs until a container has a window of its own. A holder whose handle is 0 is passed over,
    // and a container that is no Control ends the climb with its form's window.
    for (ControlContainer* c = &Container();;) {
        auto* holder = dynamic_cast<Control*>(c);
        if (!holder)
            return c->containerForm().hWnd();
        if (holder->hWnd())
            return holder->hWnd();
        c = &holder->Container();
    }
}

int16_t UserControl::ContainerScaleMode() const
{
    ControlContainer& c = Container();
    if (auto* holder = dynamic_cast<Control*>(&c)) {
        // Stays 9 when the container's ScaleMode cannot be read. twipsPerUnit() knows no unit for
        // 9, so scaled() then raises an error.
        int16_t mode = 9;
        core::resumeNext([&] { mode = core::CInt(holder->getProperty("ScaleMode")); });
        return mode;
    }
    return c.containerForm().ScaleMode();
}

namespace {

// Twips in one unit of a scale mode; 0 for a mode without a fixed unit.
double twipsPerUnit(int16_t mode, bool vertical)
{
    switch (mode) {
    case 1:
        return 1;
    case 2:
        return 20;
    case 3:
        return kTwipsPerPixel;
    case 4:
        // The only mode whose unit depends on the direction, and the reason ScaleX and ScaleY
        // differ.
        return vertical ? 240 : 120;
    case 5:
        return 1440;
    case 6:
        return 1440 / 25.4;
    case 7:
        return 1440 / 2.54;
    case 8:
        // The decimal point matters: in whole numbers 1440 / 2540 would be 0, which stands for no
        // unit.
        return 1440 / 2540.0;
    default:
        return 0;
    }
}

} // namespace

double UserControl::ScaleX(double width, int16_t fromScale, int16_t toScale) const
{
    return scaled(width, fromScale, toScale, false);
}

double UserControl::ScaleY(double height, int16_t fromScale, int16_t toScale) const
{
    return scaled(height, fromScale, toScale, true);
}

double UserControl::scaled(double value, int16_t fromScale, int16_t toScale, bool vertical) const
{
    // -1 means the control's own mode; 9 and 10 mean the container's.
    const auto mode = [this](int16_t m) -> int16_t {
        if (m == -1)
            return ScaleMode();
        if (m == 9 || m == 10)
            return ContainerScaleMode();
        return m;
    };
    const double from = twipsPerUnit(mode(fromScale), vertical), to = twipsPerUnit(mode(toScale), vertical);
    // Also keeps the division below from dividing by zero.
    if (from == 0 || to == 0)
        core::raise(core::vbErrInvalidCall);
    // Goes by way of twips: 2 units of mode 5 are 2880 twips, or 192 in mode 3.
    return value * from / to;
}

void UserControl::Size(double widthTwips, double heightTwips)
{
    setPixelGeometry(pixelLeft(), pixelTop(), twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

void UserControl::placed(const PropertyBag* settings)
{
    // Initialize comes before the first property arrives, and a second placing only loads the
    // properties again.
    if (!initialized_) {
        initialized_ = true;
        UserControl_Initialize();
    }
    if (settings)
        ReadFrom(*settings);
    else
        InitNew();
}

core::Variant UserControl::bagDefault(const PropertyRow& row) const
{
    // A display-name default is worked out at each call and so follows the control's name. A saved
    // row without one needs a bagDefault.
    return row.defaultIsDisplayName ? core::Variant(Ambient().DisplayName) : *row.bagDefault;
}

void UserControl::readSaved(const PropertyBag* bag)
{
    // The destructor clears the flag even when a property's setter raises an error. While it is
    // set, PropertyChanged() reports nothing, so loading does not count as a change.
    struct Reading {
        bool& flag;
        ~Reading() { flag = false; }
    } reading { readingSaved_ = true };
    for (const PropertyRow* row : properties().savedRows())
        row->let(*this, bag ? bag->ReadProperty(row->name, bagDefault(*row)) : bagDefault(*row));
}

void UserControl::InitNew()
{
    readSaved(nullptr);
    UserControl_InitProperties();
    Refresh();
}

void UserControl::ReadFrom(const PropertyBag& bag)
{
    // The saved rows come first, so the handler finds them loaded and can override them; painting
    // waits until both are done.
    readSaved(&bag);
    UserControl_ReadProperties(bag);
    Refresh();
}

PropertyBag UserControl::WriteTo()
{
    PropertyBag bag;
    // The default is the one readSaved() uses, so both sides agree on what a missing entry means.
    for (const PropertyRow* row : properties().savedRows())
        bag.WriteProperty(row->name, row->get(*this), bagDefault(*row));
    UserControl_WriteProperties(bag);
    return bag;
}

AmbientProperties UserControl::Ambient() const
{
    // A snapshot: a copy kept by the caller does not follow later changes of the container.
    AmbientProperties ambient;
    ambient.DisplayName = Name();
    ControlContainer& container = Container();
    // Colours and font come from the direct container if it is a surface, otherwise from the form.
    if (auto* surface = dynamic_cast<SurfaceControl*>(&container)) {
        ambient.BackColor = surface->BackColor();
        ambient.ForeColor = surface->ForeColor();
        ambient.Font = surface->Font();
    } else {
        Form& form = container.containerForm();
        ambient.BackColor = form.BackColor();
        ambient.ForeColor = form.ForeColor();
        ambient.Font = form.Font();
    }
    ambient.ScaleUnits = container.containerScaleMode() == vbPixels ? "Pixel" : "Twip";
    ambient.UserMode = !designMode_;
    ambient.DisplayAsDefault = default_;
    return ambient;
}

std::vector<Control*> UserControl::ContainedControls() const
{
    std::vector<Control*> contained;
    // Finds direct children only; a control inside a nested container names that one as its
    // Container.
    for (Control& control : Parent().Controls())
        if (&control.Container() == this)
            contained.push_back(&control);
    return contained;
}

void UserControl::ambientChanged(const std::string& propertyName)
{
    UserControl_AmbientChanged(propertyName);
}

void UserControl::Default(bool value)
{
    // The previous default gives way and is told before this control takes over, so no two are
    // default at once. This happens even when this control is the default already, though it is
    // then not told itself.
    if (value)
        for (Control& other : Parent().Controls())
            if (auto* u = dynamic_cast<UserControl*>(&other); u && u != this && u->default_) {
                u->default_ = false;
                u->ambientChanged("DisplayAsDefault");
            }
    if (default_ == value)
        return;
    default_ = value;
    ambientChanged("DisplayAsDefault");
}

void UserControl::Cancel(bool value)
{
    // The loop clears this control too, and the line after it sets the value. Unlike Default, no
    // one is told.
    if (value)
        for (Control& other : Parent().Controls())
            if (auto* u = dynamic_cast<UserControl*>(&other))
                u->cancel_ = false;
    cancel_ = value;
}

void UserControl::AccessKeys(std::string keys)
{
    // The cast to unsigned char is needed because tolower() is undefined for the negative values a
    // plain char can hold.
    for (char& c : keys)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    accessKeys_ = std::move(keys);
}

void UserControl::accessKeyPressed(int16_t keyAscii)
{
    if (Enabled())
        UserControl_AccessKeyPress(keyAscii);
}

void UserControl::PropertyChanged(const std::string& propertyName)
{
    if (readingSaved_)
        return;
    if (PropertyChangedHandler)
        PropertyChangedHandler(propertyName);
    // These names also reach accessibility, after the handler has run. For a list item, Value and
    // Enabled count as a change of selection, for other roles as a change of state.
    if (propertyName == "Caption" || propertyName == "ToolTip" || propertyName == "ToolTipText")
        accessibleChanged(AccessibleChange::Name);
    else if (propertyName == "Value" || propertyName == "Enabled")
        accessibleChanged(accessibleRole() == AccessibleRole::ListItem ? AccessibleChange::Selection
                                                                       : AccessibleChange::State);
}

void UserControl::widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py)
{
    // The point is counted from the widget's edge, so the frame comes off before scaling: px 12
    // with an edge of 2 gives 150 in twips. A point on the frame or further left gives a negative
    // x.
    const float x
        = static_cast<float>(pixelsToScale(static_cast<int32_t>(px) - frameEdgePixels(), ScaleMode()));
    const float y
        = static_cast<float>(pixelsToScale(static_cast<int32_t>(py) - frameEdgePixels(), ScaleMode()));
    switch (action) {
    case MouseAction::Down:
        UserControl_MouseDown(button, shift, x, y);
        break;
    case MouseAction::Move:
        UserControl_MouseMove(button, shift, x, y);
        break;
    case MouseAction::Up:
        UserControl_MouseUp(button, shift, x, y);
        break;
    }
}

void UserControl::widgetClick()
{
    UserControl_Click();
}

void UserControl::widgetDblClick()
{
    UserControl_DblClick();
}

void UserControl::widgetHover(bool inside)
{
    UserControl_Hover(inside);
}

void UserControl::widgetFocus(bool gained)
{
    // The calls nest: EnterFocus comes before GotFocus, LostFocus before ExitFocus, and the base
    // hears of it last.
    if (gained) {
        UserControl_EnterFocus();
        UserControl_GotFocus();
    } else {
        UserControl_LostFocus();
        UserControl_ExitFocus();
    }
    Control::widgetFocus(gained);
}

void UserControl::widgetKeyDown(int16_t& keyCode, int16_t shift)
{
    UserControl_KeyDown(keyCode, shift);
}

void UserControl::widgetKeyUp(int16_t& keyCode, int16_t shift)
{
    UserControl_KeyUp(keyCode, shift);
}

void UserControl::widgetKeyPress(int16_t& keyAscii)
{
    UserControl_KeyPress(keyAscii);
}

void UserControl::widgetShown(bool shown)
{
    // Repeated reports of the same state are dropped, so Show and Hide alternate.
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown)
        UserControl_Show();
    else
        UserControl_Hide();
}

void UserControl::geometryChanged()
{
    SurfaceControl::geometryChanged();
    // A mere move raises no Resize. The new size is stored before the handler runs, so a handler
    // that sets the size again comes back here only to be compared with it, and the calls end once
    // the size settles.
    if (pixelWidth() == resizedWidth_ && pixelHeight() == resizedHeight_)
        return;
    resizedWidth_ = pixelWidth();
    resizedHeight_ = pixelHeight();
    UserControl_Resize();
}

void UserControl::retire()
{
    // The flag is set before the handler runs, so Terminate is raised once even if retire() is
    // called again. The constituents retire after it and are still usable in the handler.
    if (!retired_) {
        retired_ = true;
        UserControl_Terminate();
    }
    for (Control& c : constituents_)
        c.retire();
    endHosting();
    SurfaceControl::retire();
}

void UserControl::BackStyle(int16_t value)
{
    if (value != 0 && value != 1)
        core::raise(380, {}, "Invalid property value");
    backStyle_ = value;
    if (QWidget* w = widget()) {
        // A transparent control leaves the container's pixels beneath it.
        w->setAttribute(Qt::WA_OpaquePaintEvent, value == 1);
        w->update();
    }
}

void UserControl::MaskColor(uint32_t color)
{
    maskColor_ = color;
    if (QWidget* w = widget())
        w->update();
}

void UserControl::MaskPicture(ole::Picture picture)
{
    // A picture without content is stored as null, so paintSurface() can test the pointer alone.
    maskPicture_ = ole::hasPicture(picture) ? std::move(picture) : nullptr;
    if (QWidget* w = widget())
        w->update();
}

void UserControl::paintSurface(QPainter& painter, int32_t x, int32_t y, const QRegion& area) const
{
    const auto image = gdi::lookup<gdi::BitmapObject>(imageBitmap());
    const auto mask = maskPicture_ ? gdi::lookup<gdi::BitmapObject>(maskPicture_->Handle()) : nullptr;
    ole::COLORREF key = 0;
    // Masking needs the transparent style, a surface image, a mask and a colour that translates.
    // If one of them is missing, the base paints the surface as it is.
    if (backStyle_ == 1 || !image || !mask || ole::OleTranslateColor(maskColor_, &key) != ole::S_OK) {
        SurfaceControl::paintSurface(painter, x, y, area);
        return;
    }
    // A COLORREF keeps red in its lowest byte: 0xFF0000 is blue and becomes qRgb(0, 0, 255).
    const QRgb keyRgb = qRgb(
        static_cast<int>(key & 0xFF), static_cast<int>(key >> 8 & 0xFF), static_cast<int>(key >> 16 & 0xFF));
    // This format has an alpha channel, so a pixel set to 0 below is fully transparent.
    QImage face = ui::toQImage(*image).convertToFormat(QImage::Format_ARGB32);
    const QImage maskImage = ui::toQImage(*mask);
    for (int row = 0; row < face.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(face.scanLine(row));
        // A mask smaller than the surface leaves the pixels beyond its edges painted. The
        // comparison below ignores the alpha byte.
        const auto* in = row < maskImage.height()
            ? reinterpret_cast<const QRgb*>(maskImage.constScanLine(row))
            : nullptr;
        for (int col = 0; col < face.width(); ++col)
            if (in && col < maskImage.width() && (in[col] & 0xFFFFFF) == (keyRgb & 0xFFFFFF))
                out[col] = 0;
    }
    painter.setClipRegion(area);
    painter.drawImage(QPoint(x, y), face);
}

void UserControl::paintRequested()
{
    // Only a windowless control has a host_, which is then given the paint handler to run.
    if (host_)
        host_->paintClipped([this] { UserControl_Paint(); });
    else
        UserControl_Paint();
}

} // namespace platform::forms
