#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <optional>
#include <string>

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

// Answers the folder picker that opens next: the folder chosen, or a
// cancel for none.
inline void answerFolderPicker(std::optional<std::string> folder)
{
    QTimer::singleShot(10, [folder] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != "BrowseForFolder")
            return answerFolderPicker(folder);
        if (!folder)
            return d->reject();
        auto* tree = d->findChild<QTreeView*>();
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        tree->setCurrentIndex(model->index(QString::fromStdString(*folder)));
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

// Answers the file dialog that opens next: the file chosen, or a cancel for
// none.
inline void answerFileDialog(std::optional<std::string> file)
{
    onNextDialog<QFileDialog>([file](QFileDialog& d) {
        if (file)
            acceptFileName(d, *file);
        else
            d.reject();
    });
}

} // namespace capsilo::test
