#pragma once

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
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

// Types a path into a file dialog's name box, as a user would, and accepts
// it. selectFile leaves the box alone while it has the focus; the dialog's
// folder model loads on a thread of its own and may clear the box again
// before the dialog takes the name, so it is typed again until the dialog
// has closed.
inline void acceptFileName(QFileDialog& dialog, const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    dialog.setDirectory(file.absolutePath());
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
        name->setText(file.fileName());
    static_cast<QDialog&>(dialog).accept();
    QTimer::singleShot(50, [shown = QPointer<QFileDialog>(&dialog), path] {
        if (shown && shown->isVisible())
            acceptFileName(*shown, path);
    });
}

} // namespace capsilo::test
