/*
 * Takes a form from loading through showing to unloading, on a Qt window that exists only while
 * the form is loaded. Load makes the window, then the controls, then runs Form_Load; a modal Show
 * runs a nested event loop that Hide or Unload ends. The window reports its events to the
 * window... methods, which pass them to the Form_ handlers. A non-null window_ marks the form as
 * loaded, and a handler may unload the form while a method here is still running.
 */
#include "platform/forms/Form.h"

#include "platform/core/VbError.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Units.h"
#include "platform/forms/WidgetLook.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/ui/Application.h"
#include "platform/ui/PumpingWait.h"
#include "platform/ui/internal/WindowTable.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWindow>

namespace platform::forms {

namespace {

// modal_ is stored untyped; Show sets it to a QEventLoop on its own stack.
QEventLoop* loopOf(void* p)
{
    return static_cast<QEventLoop*>(p);
}

} // namespace

Form::Form(std::string name)
    : name_(std::move(name))
    , controls_(*this)
    , font_(std::make_shared<ole::StdFont>())
{
}

// Ends a loaded form at once, without asking Form_QueryUnload or Form_Unload. The controls go
// first, while their window still exists.
Form::~Form()
{
    if (window_) {
        controls_.clear();
        window_->detach();
        delete window_;
        window_ = nullptr;
        Forms().removed(this);
    }
    if (region_)
        gdi::DeleteObject(region_);
}

QWidget* Form::childArea() const
{
    return window_;
}

void Form::Load()
{
    // createWindow() sets window_ before createControls() and Form_Load run, so a call of hWnd or
    // Show from inside them does not load the form a second time.
    if (window_)
        return;
    ui::ensureApplication();
    createWindow();
    Forms().added(this);
    createControls();
    Form_Load();
}

void Form::createWindow()
{
    window_ = new FormWindow(*this);
    applyWindowFlags();
    window_->setWindowTitle(QString::fromStdString(caption_));
    if (!iconFile_.empty())
        window_->setWindowIcon(QIcon(QString::fromStdString(iconFile_)));
    window_->resize(width_, height_);
    window_->move(left_, top_);
    // Each new window has to learn its frame afresh. The request is recorded after resize and
    // move, so that it holds the geometry just asked for.
    frameKnown_ = false;
    clientPending_ = clientSized_;
    rememberFrame(positioned_);
    paintColors(window_, backColor_, foreColor_, true);
    window_->setFont(toQFont(*font_));
    window_->setEnabled(enabled_);
    if (mousePointer_ != vbDefault)
        showPointer(window_, mousePointer_, mouseIcon_);
    ui::registerWindow(window_, "ThunderRT6FormDC");
    window_->watchNativeWindow(grabsInput_);
    if (topMost_)
        TopMost(true);
    if (opacity_ != 255)
        window_->setWindowOpacity(opacity_ / 255.0);
    if (region_) {
        ui::setWindowShape(ui::hwndOf(window_), region_);
        region_ = 0; // the window owns it now
    }
    // No real size equals -1, so the first windowResized() of a visible window runs Form_Resize.
    lastClientW_ = lastClientH_ = -1;
}

void Form::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
    case vbBSNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case vbFixedSingle:
    case vbFixedDialog:
        // Replaces the flags set above instead of adding to them; CustomizeWindowHint drops Qt's
        // default title bar buttons, so only those named here and below appear.
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case vbFixedToolWindow:
    case vbSizableToolWindow:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    default:
        flags |= Qt::WindowMinMaxButtonsHint | Qt::WindowTitleHint;
        break;
    }
    if (controlBox_ && borderStyle_ != vbBSNone)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (overrideRedirect_)
        flags |= Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
    if (passesInput_)
        flags |= Qt::WindowTransparentForInput;
    window_->setWindowFlags(flags);
}

ui::Hwnd Form::hWnd()
{
    Load();
    return ui::hwndOf(window_);
}

void Form::Show(int16_t modal, Form* owner)
{
    Load();
    if (!window_)
        return; // unloaded again in its own load
    if (modal == vbModal && window_->isVisible())
        core::raise(400, name_, "Form already displayed; can't show modally");
    if (owner && owner != this) {
        owner->Load();
        owner_ = owner;
        if (QWindow* mine = window_->windowHandle(); mine && owner->window_)
            mine->setTransientParent(owner->window_->windowHandle());
    }
    // Unload clears shownBefore_, so the form is placed once per load, and hiding and showing it
    // again leaves it where it is.
    if (!shownBefore_) {
        placeForShow();
        shownBefore_ = true;
    }
    if (modal == vbModal)
        window_->setWindowModality(Qt::ApplicationModal);
    switch (windowState_) {
    case vbMinimized:
        window_->showMinimized();
        break;
    case vbMaximized:
        window_->showMaximized();
        break;
    default:
        window_->show();
        break;
    }
    window_->raise();
    window_->activateWindow();
    // The first size reaches the form before its first paint.
    windowResized();
    if (modal != vbModal)
        return;
    QEventLoop loop;
    ui::PumpingWait wait;
    wait.endsBy([&loop] { loop.exit(0); });
    // Restored after the loop, so that a second modal showing of this form, begun before the first
    // has returned, does not leave modal_ pointing at a finished loop.
    void* outer = modal_;
    modal_ = &loop;
    // Calling exit on a loop that is not yet running has no effect, so a wait that has already
    // ended must not enter exec.
    if (!wait.ended())
        loop.exec(QEventLoop::DialogExec);
    modal_ = outer;
    // A form that was only hidden keeps its window; without this reset a later modeless showing
    // would still block the other windows.
    if (window_)
        window_->setWindowModality(Qt::NonModal);
}

void Form::placeForShow()
{
    const bool fixed
        = borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog || borderStyle_ == vbFixedToolWindow;
    if (fixed)
        window_->setFixedSize(window_->size());
    if (positioned_ || startUpPosition_ == vbStartUpManual || startUpPosition_ == vbStartUpWindowsDefault)
        return;
    // Centring on the owner needs an owner that is loaded; otherwise the primary screen is used.
    // On a 1920 by 1080 area at 0, 0 the centre is 959, 539, so a 400 by 300 window goes to 759,
    // 389.
    QRect area;
    if (startUpPosition_ == vbStartUpOwner && owner_ && owner_->window_)
        area = owner_->window_->outerGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        window_->move(area.center() - QPoint(window_->width() / 2, window_->height() / 2));
        rememberFrame(true);
    }
}

void Form::rememberFrame(bool position)
{
    if (!window_ || frameKnown_)
        return;
    const QRect frame = window_->outerGeometry();
    // Once a request carries a position it keeps it: a later call with false updates the numbers
    // but not that fact.
    const bool placed = position || (frameRequest_ && frameRequest_->position);
    frameRequest_ = FrameRequest { frame.x(), frame.y(), frame.width(), frame.height(), placed };
}

bool Form::windowFramed()
{
    if (!window_ || frameKnown_ || !window_->isVisible())
        return true;
    // Such a window gets no frame, so there is nothing to wait for.
    if (window_->windowFlags() & (Qt::FramelessWindowHint | Qt::BypassWindowManagerHint))
        return true;
    const bool told = window_->readFrameExtents();
    const QRect frame = window_->outerGeometry();
    // Without the window manager's word: a frame that it is still making
    // can be narrower than the window it holds; taken as it stands, it
    // would grow the window.
    if (!told
        && (frame.size() == window_->size() || frame.width() < window_->width()
            || frame.height() < window_->height()))
        return false;
    // From here on rememberFrame() does nothing, and the request is taken out before it is
    // applied, so it is used only once.
    frameKnown_ = true;
    if (!frameRequest_)
        return true;
    FrameRequest asked = *frameRequest_;
    frameRequest_.reset();
    // With 400 by 300 asked for and a frame of 408 by 330 around a 400 by 300 window, the outer
    // size becomes 408 by 330. Without clientPending_ the frame itself is held to 400 by 300 and
    // the client area shrinks.
    if (clientPending_) {
        // Asked of the client area: the frame comes on top of it.
        asked.width += frame.width() - window_->width();
        asked.height += frame.height() - window_->height();
        clientPending_ = false;
    }
    // The form's geometry is its frame: where the program put it and of the
    // size it gave, the window manager's frame included.
    setFrame(asked.position ? asked.x : frame.x(), asked.position ? asked.y : frame.y(), asked.width,
        asked.height);
    return true;
}

void Form::Hide()
{
    // Hiding a form that is not loaded still loads it and runs Form_Load, which may unload it
    // again; hence the second test.
    if (!window_)
        Load();
    if (window_)
        window_->hide();
    endModal();
}

void Form::endModal()
{
    if (modal_)
        loopOf(modal_)->exit(0);
}

bool Form::unloadOwned()
{
    // Works on a snapshot because each Unload takes its form out of Forms(). The first refusal
    // stops the walk, and forms already unloaded stay so.
    for (Form* other : Forms().snapshot())
        if (other != this && other->owner_ == this && other->Loaded() && !other->Unload(vbFormOwner))
            return false;
    return true;
}

bool Form::Unload(int16_t unloadMode)
{
    // True for a form that is not loaded, false for a nested call while the unloading below is
    // under way.
    if (!window_ || unloading_)
        return !window_;
    int16_t cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    // The handler may itself have unloaded the form; that counts as success, even with cancel set.
    if (cancel || !window_)
        return !window_;
    if (!unloadOwned())
        return false;
    cancel = 0;
    Form_Unload(cancel);
    if (cancel || !window_)
        return !window_;

    // Past the point where a handler can cancel. The flag stops anything triggered below from
    // starting a second unload.
    unloading_ = true;
    endModal();
    FormWindow* window = window_;
    window->hide();
    window->detach();
    // The window (and the widgets of the controls) may be inside one of its
    // own events: it ends once the event loop has left it, and the controls
    // with it.
    for (Control& c : controls_)
        c.retire();
    // Moving the controls out leaves controls_ empty at once, so the form can be loaded again
    // before the old window is gone. They are deleted when that window reports its destruction.
    auto* graveyard = new ControlsCollection(*this);
    controls_.moveTo(*graveyard);
    QObject::connect(window, &QObject::destroyed, [graveyard] { delete graveyard; });
    window->deleteLater();
    window_ = nullptr;
    owner_ = nullptr;
    shownBefore_ = false;
    unloading_ = false;
    Forms().removed(this);
    if (Forms().Count() == 0)
        ui::quitMessageLoop(0);
    return true;
}

void Form::windowClosing(bool& accept)
{
    accept = Unload(vbFormControlMenu);
}

void Form::windowResized()
{
    if (!window_ || !window_->isVisible())
        return;
    // Show calls this itself besides the window, so an unchanged size is dropped to keep
    // Form_Resize from running twice.
    if (window_->width() == lastClientW_ && window_->height() == lastClientH_)
        return;
    // Stored before the handler runs, so that a repeated report of this size from inside
    // Form_Resize does not call it again.
    lastClientW_ = window_->width();
    lastClientH_ = window_->height();
    Form_Resize();
}

void Form::windowPainted()
{
    Form_Paint();
}

void Form::windowActivated(bool active)
{
    if (active)
        Form_Activate();
    else
        Form_Deactivate();
}

void Form::windowMouse(MouseKind kind, int16_t button, int16_t shift, int32_t px, int32_t py)
{
    // Handlers get positions in the form's scale mode, not in pixels; the two click kinds pass no
    // position on.
    const float x = static_cast<float>(pixelsToScale(px, scaleMode_));
    const float y = static_cast<float>(pixelsToScale(py, scaleMode_));
    switch (kind) {
    case MouseKind::Down:
        Form_MouseDown(button, shift, x, y);
        break;
    case MouseKind::Move:
        Form_MouseMove(button, shift, x, y);
        break;
    case MouseKind::Up:
        Form_MouseUp(button, shift, x, y);
        break;
    case MouseKind::Click:
        Form_Click();
        break;
    case MouseKind::DblClick:
        Form_DblClick();
        break;
    }
}

bool Form::windowKey(bool down, int16_t keyCode, int16_t shift, int16_t ascii)
{
    // Handlers take the key by reference. A KeyDown handler that sets it to 0 also suppresses the
    // KeyPress, and a release never produces one.
    if (keyCode) {
        if (down)
            Form_KeyDown(keyCode, shift);
        else
            Form_KeyUp(keyCode, shift);
        if (keyCode == 0)
            return false;
    }
    if (down && ascii) {
        Form_KeyPress(ascii);
        if (ascii == 0)
            return false;
    }
    return true;
}

} // namespace platform::forms
