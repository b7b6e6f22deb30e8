#pragma once

#include <QWidget>

namespace platform::forms {

class Form;

// The top-level widget of a loaded form; it hands its events to the form.
// After the form unloaded it is detached and only waits to be deleted.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form);
    void detach() { form_ = nullptr; }
    // Takes the pointer and keyboard grabs each time the window becomes
    // viewable (the X server refuses them before) and gives them back when
    // it is hidden. Needs the native window.
    void grabInputWhenShown();
    void releaseInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    Form* form_;
    bool pressed_ = false;
    bool grabsInput_ = false;
    bool grabbed_ = false;
};

} // namespace platform::forms
