#include "platform/forms/FormWindow.h"

#include "platform/desktop/DesktopBackend.h"
#include "platform/forms/ControlAccessible.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormKeys.h"
#include "platform/ui/internal/KeyCodes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace platform::forms {

FormWindow::FormWindow(Form& form)
    : QWidget(nullptr)
    , form_(&form)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    frameLook_.setSingleShot(true);
    frameLook_.setInterval(25);
    connect(&frameLook_, &QTimer::timeout, this, [this] { lookForFrame(); });
    grabRetry_.setSingleShot(true);
    grabRetry_.setInterval(20);
    connect(&grabRetry_, &QTimer::timeout, this, [this] { takeGrabs(); });
}

void FormWindow::watchNativeWindow(bool grabsInput)
{
    grabsInput_ = grabsInput;
    if (QWindow* native = windowHandle())
        native->installEventFilter(this);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && isVisible()
        && windowHandle()->isExposed()) {
        if (grabsInput_) {
            grabTries_ = 0;
            takeGrabs();
        }
        frameLooks_ = 0;
        lookForFrame();
        if (taskbarUntold_) {
            taskbarUntold_ = false;
            tellTaskbarEntry();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::takeGrabs()
{
    // Two seconds: a selection overlay without the keyboard would miss the
    // keys that end it.
    constexpr int kTries = 100;
    QWindow* native = windowHandle();
    if (!native || !isVisible())
        return;
    if (!pointerGrabbed_)
        pointerGrabbed_ = native->setMouseGrabEnabled(true);
    if (!keyboardGrabbed_)
        keyboardGrabbed_ = native->setKeyboardGrabEnabled(true);
    if ((!pointerGrabbed_ || !keyboardGrabbed_) && ++grabTries_ < kTries)
        grabRetry_.start();
}

void FormWindow::lookForFrame()
{
    // Qt learns the frame's extents without an event of its own; a window
    // manager on a busy machine may take seconds to frame a new window.
    constexpr int kLooks = 400;
    if (form_ && !form_->windowFramed() && ++frameLooks_ < kLooks)
        frameLook_.start();
}

QRect FormWindow::outerGeometry() const
{
    return frameExtents_ ? geometry().marginsAdded(*frameExtents_) : frameGeometry();
}

bool FormWindow::readFrameExtents()
{
    // Qt reads the frame anew only at the window's next configure event,
    // which the window manager may send before it sets the extents.
    const auto widths = desktop::backend().frameExtents(static_cast<desktop::Hwnd>(winId()));
    if (!widths)
        return false;
    frameExtents_ = QMargins(widths->left, widths->top, widths->right, widths->bottom);
    return true;
}

void FormWindow::releaseInput()
{
    grabRetry_.stop();
    if (!pointerGrabbed_ && !keyboardGrabbed_)
        return;
    if (QWindow* native = windowHandle()) {
        if (pointerGrabbed_)
            native->setMouseGrabEnabled(false);
        if (keyboardGrabbed_)
            native->setKeyboardGrabEnabled(false);
    }
    pointerGrabbed_ = keyboardGrabbed_ = false;
}

void FormWindow::tellTaskbarEntry()
{
    if (!form_ || (windowFlags() & Qt::BypassWindowManagerHint))
        return;
    desktop::backend().setWindowState(
        static_cast<desktop::Hwnd>(winId()), desktop::WindowState::SkipTaskbar, !form_->ShowInTaskbar());
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Before the window is mapped: the window manager reads the state then.
    if (form_ && !form_->ShowInTaskbar()) {
        tellTaskbarEntry();
        taskbarUntold_ = true;
    }
}

void FormWindow::hideEvent(QHideEvent* event)
{
    releaseInput();
    QWidget::hideEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides, and ends the window itself when it unloads.
    event->ignore();
    if (form_) {
        bool accept = false;
        form_->windowClosing(accept);
    }
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!form_)
        return;
    // The persistent image follows before Form_Resize can draw on it.
    form_->madeSurface();
    form_->windowResized();
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager's frame may come with a move of the window.
    if (form_)
        form_->windowFramed();
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    if (!form_)
        return;
    if (!form_->AutoRedraw())
        form_->windowPainted();
    if (const PictureBoxSurface* surface = form_ ? form_->madeSurface() : nullptr) {
        QPainter painter(this);
        surface->paintImage(painter, 0, 0, event->region());
    }
    // Painting follows the exposure; the frame may be known by now.
    if (form_)
        form_->windowFramed();
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (form_ && event->type() == QEvent::ActivationChange)
        form_->windowActivated(isActiveWindow());
}

void FormWindow::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    if (form_) {
        const QPoint p = event->position().toPoint();
        form_->windowMouse(
            Form::MouseKind::Down, buttonOf(event->button()), shiftOf(event->modifiers()), p.x(), p.y());
    }
}

void FormWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (form_) {
        const QPoint p = event->position().toPoint();
        form_->windowMouse(
            Form::MouseKind::Move, buttonOf(event->buttons()), shiftOf(event->modifiers()), p.x(), p.y());
    }
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click
        = pressed_ && rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton;
    pressed_ = false;
    if (!form_)
        return;
    const QPoint p = event->position().toPoint();
    form_->windowMouse(
        Form::MouseKind::Up, buttonOf(event->button()), shiftOf(event->modifiers()), p.x(), p.y());
    if (click && form_)
        form_->windowMouse(Form::MouseKind::Click, 0, 0, p.x(), p.y());
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressed_ = false;
    if (form_) {
        const QPoint p = event->position().toPoint();
        form_->windowMouse(Form::MouseKind::DblClick, 0, 0, p.x(), p.y());
    }
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const int16_t ascii
        = text.size() == 1 && text[0].unicode() < 256 ? static_cast<int16_t>(text[0].unicode()) : 0;
    // Keys go to the focused control first; one it passed on comes here.
    const bool own = !focusWidget() || focusWidget() == this;
    if (form_ && own
        && formTakesKey(*form_, nullptr,
            ui::virtualKeyOfQtKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier)),
            shiftOf(event->modifiers())))
        event->accept();
    else if (!form_
        || !form_->windowKey(true,
            ui::virtualKeyOfQtKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier)),
            shiftOf(event->modifiers()), ascii))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void FormWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A held key is released once (see the controls' key events).
    if (event->isAutoRepeat())
        event->accept();
    else if (!form_
        || !form_->windowKey(false,
            ui::virtualKeyOfQtKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier)),
            shiftOf(event->modifiers()), 0))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

bool FormWindow::focusNextPrevChild(bool next)
{
    if (QWidget* target = nextInReadingOrder(this, QApplication::focusWidget(), next)) {
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace platform::forms
