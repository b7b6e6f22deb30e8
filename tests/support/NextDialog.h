#pragma once

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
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

// Types a path into a file dialog's name box, as a user would. selectFile
// leaves the box alone while it has the focus.
inline void typeFileName(QFileDialog& dialog, const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    dialog.setDirectory(file.absolutePath());
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
        name->setText(file.fileName());
}

} // namespace capsilo::test
