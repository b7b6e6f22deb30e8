#pragma once

#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace platform::forms {

class Form;

// The top-level widget of a loaded form; it hands its events to the form.
// After the form unloaded it is detached and only waits to be deleted.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form);
    void detach() { form_ = nullptr; }
    // Watches the native window (which must exist) for its exposure: the
    // form learns its frame then, and a grabbing window takes the pointer
    // and keyboard grabs each time it becomes viewable (the X server
    // refuses them before); it gives them back when it is hidden.
    void watchNativeWindow(bool grabsInput);
    void releaseInput();
    // The window with the window manager's frame, screen pixels: the frame
    // as the window manager told its widths, else as Qt has it.
    QRect outerGeometry() const;
    // Asks the window manager for the widths of its frame; false while it
    // has told none.
    bool readFrameExtents();
    // Tells the window manager whether the window has a task bar entry, as
    // the form's ShowInTaskbar says.
    void tellTaskbarEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go through the controls in reading order.
    bool focusNextPrevChild(bool next) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The window manager's frame reaches Qt after the window is exposed, with
    // no event of its own: the form looks again a few times.
    void lookForFrame();
    // Takes the grabs it does not hold yet; while another client holds one
    // (a window manager mapping a window grabs the keyboard for a moment),
    // it tries again shortly, for a while.
    void takeGrabs();

    Form* form_;
    std::optional<QMargins> frameExtents_;
    QTimer frameLook_;
    int frameLooks_ = 0;
    bool pressed_ = false;
    bool grabsInput_ = false;
    bool pointerGrabbed_ = false;
    bool keyboardGrabbed_ = false;
    QTimer grabRetry_;
    int grabTries_ = 0;
    // The window manager forgets the state of a window it no longer shows,
    // perhaps only after it was shown again: told once more when exposed.
    bool taskbarUntold_ = false;
};

} // namespace platform::forms
