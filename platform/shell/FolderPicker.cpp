/*
 * Builds a modal folder dialog on the stack, runs it and returns the path of the tree's current
 * row. The model, the tree and the buttons are children of the dialog and go with it, so the path
 * is read before the function returns. Ok follows the current row: it is disabled until one
 * exists.
 */
#include "platform/shell/FolderPicker.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace platform::shell {

std::string browseForFolder(const std::string& title)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName("BrowseForFolder");
    dialog.setWindowTitle(QStringLiteral("Ordner suchen"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* titleLine = new QLabel(QString::fromStdString(title), &dialog);
    titleLine->setWordWrap(true);
    layout->addWidget(titleLine);

    auto* model = new QFileSystemModel(&dialog);
    // Lists folders only; hidden ones stay out because QDir::Hidden is not among the flags.
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(QStringLiteral("/"));
    auto* tree = new QTreeView(&dialog);
    tree->setModel(model);
    // Column 0 is the name; the model's other columns are hidden, and the header with them.
    for (int column = 1; column < model->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    tree->setRootIndex(model->index(QStringLiteral("/")));
    tree->expand(model->index(QDir::homePath()));
    tree->scrollTo(model->index(QDir::homePath()));
    layout->addWidget(tree);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    // The selection model exists only once setModel has run, so this connection must come after
    // it.
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, ok,
        [ok](const QModelIndex& current) { ok->setEnabled(current.isValid()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(340, 420);

    // exec() only hides the dialog when it ends, so the tree can still be asked for its row.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QModelIndex chosen = tree->currentIndex();
    return chosen.isValid() ? model->filePath(chosen).toStdString() : std::string();
}

} // namespace platform::shell
