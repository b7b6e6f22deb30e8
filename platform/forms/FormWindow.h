#pragma once

#include <QTimer>
#include <QWidget>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The window manager's frame reaches Qt after the window is exposed, with
    // no event of its own: the form looks again a few times.
    void lookForFrame();

    Form* form_;
    QTimer frameLook_;
    int frameLooks_ = 0;
    bool pressed_ = false;
    bool grabsInput_ = false;
    bool grabbed_ = false;
};

} // namespace platform::forms
