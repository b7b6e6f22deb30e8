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

protected:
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
};

} // namespace platform::forms
