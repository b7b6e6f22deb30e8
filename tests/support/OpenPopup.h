#pragma once

// Steps on a popup menu while its modal loop runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace capsilo::test {

// Runs the step on the popup once its modal loop runs, then closes every
// popup still open unless the step chose something, so that the loop ends.
inline void whenPopupShown(std::function<void(QMenu&)> step)
{
    QTimer::singleShot(0, [step] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) {
            ADD_FAILURE() << "no popup";
            return;
        }
        step(*popup);
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
    });
}

} // namespace capsilo::test
