#pragma once

#include <QApplication>

namespace platform::ui {

// The widget application whose event delivery hands an exception that a
// handler let pass to the last handler: none may cross Qt's own code.
class ReportingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform::ui
