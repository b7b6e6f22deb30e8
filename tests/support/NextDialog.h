#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace capsilo::test {

// Acts on the modal dialog of the type that opens next.
template <class Dialog> void onNextDialog(std::function<void(Dialog&)> act)
{
    QTimer::singleShot(10, [act] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            act(*d);
        else
            onNextDialog<Dialog>(act);
    });
}

} // namespace capsilo::test
