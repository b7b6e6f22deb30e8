/*
 * Shows folders in a QTreeView over a FolderTreeModel and turns each change of the current row
 * into a selection. Moves by the user and calls of the SelectedFolder setter meet in chosen(),
 * which stores the path, tells the link and then raises OnChange. Drops take another path: the
 * view's drop handler looks up the folder under the pointer, and dropFiles() transfers the files
 * there.
 */
#include "platform/shellbrowser/JamShellTree.h"

#include "platform/forms/ControlContainer.h"
#include "platform/shellbrowser/FileDrops.h"
#include "platform/shellbrowser/FolderTreeModel.h"
#include "platform/shellbrowser/JamShellLink.h"

#include <QApplication>
#include <QDir>
#include <QTreeView>

namespace platform::shellbrowser {

namespace {

// A home of /home/u gives /home/u and then /. An empty home, or one that is / itself, gives just
// /, so root is not listed twice.
std::vector<std::string> homeAndRoot()
{
    std::vector<std::string> tops;
    const std::string home = QDir::homePath().toStdString();
    if (!home.empty() && home != "/")
        tops.push_back(home);
    tops.push_back("/");
    return tops;
}

} // namespace

JamShellTree::JamShellTree(const forms::ControlPlace& place)
    : ShellControl(place)
{
    auto* view = new QTreeView(place.container->childArea());
    model_ = new FolderTreeModel(view);
    model_->setTops(homeAndRoot());
    view->setModel(model_);
    view->setHeaderHidden(true);
    view->setIndentation(19);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    attach(view, true);
    defineColors(0x80000005, 0x80000008);
    setPixelGeometry(0, 0, 160, 200);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    // With the view as context, the connection ends when the view does.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
        [this](const QModelIndex& current) { chosen(model_->pathOf(current)); });
    // A click on the row that is already current raises no currentChanged, so OnClick needs this
    // signal of its own.
    QObject::connect(view, &QTreeView::clicked, view, [this](const QModelIndex&) { OnClick(); });
    acceptFileDrops(*view,
        { [this, view](const QPoint& at) { return model_->pathOf(view->indexAt(at)); },
            [this](const std::vector<std::string>& files, const std::string& folder, bool copy) {
                dropFiles(files, folder, copy);
            } });
}

const forms::PropertyTable& JamShellTree::properties() const
{
    using P = forms::PropertyRows<JamShellTree>;
    static const forms::PropertyTable table(ShellControl::properties(),
        {
            P::value("SelectedFolder", &JamShellTree::SelectedFolder, &JamShellTree::SelectedFolder),
            P::value("RootedAtFileSystemFolder", &JamShellTree::RootedAtFileSystemFolder,
                &JamShellTree::RootedAtFileSystemFolder),
            P::value("UseSystemFont", &JamShellTree::UseSystemFont, &JamShellTree::UseSystemFont),
        });
    return table;
}

void JamShellTree::SelectedFolder(std::string folder)
{
    auto* view = static_cast<QTreeView*>(widget());
    const QModelIndex index = model_->indexOf(folder);
    if (!view || !index.isValid())
        return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        view->expand(up);
    // The same folder again still reports, as a new choice of it.
    const bool again = view->currentIndex() == index;
    // This raises currentChanged, and through it chosen(), only when the row differs from the
    // current one; that is why the comparison is made beforehand.
    view->setCurrentIndex(index);
    view->scrollTo(index);
    if (again)
        chosen(selected_);
}

void JamShellTree::RootedAtFileSystemFolder(std::string folder)
{
    rootedAt_ = std::move(folder);
    model_->setTops(rootedAt_.empty() ? homeAndRoot() : std::vector<std::string> { rootedAt_ });
}

std::vector<std::string> JamShellTree::topFolders() const
{
    return model_->tops();
}

void JamShellTree::UseSystemFont(bool value)
{
    systemFont_ = value;
    if (QWidget* view = widget(); view && value)
        view->setFont(QApplication::font());
}

void JamShellTree::linked(JamShellLink& link)
{
    link.attachTree(this);
}

// An index without a path keeps the last selection and reports nothing. selected_ is set first, so
// the link and the OnChange handlers already read the new folder.
void JamShellTree::chosen(const std::string& folder)
{
    if (folder.empty())
        return;
    selected_ = folder;
    if (JamShellLink* l = link())
        l->folderSelected(folder);
    OnChange();
}

void JamShellTree::dropFiles(const std::vector<std::string>& files, const std::string& folder, bool copy)
{
    // Handlers run before the transfer starts, while the files are still in their old place.
    OnBeforeShellDrop();
    transferFiles(files, folder, copy);
}

void JamShellTree::retire()
{
    // The events are emptied before the unlinking, so nothing that follows can reach a handler.
    OnChange = nullptr;
    OnClick = nullptr;
    OnBeforeShellDrop = nullptr;
    ShellLink(nullptr);
    forms::Control::retire();
}

} // namespace platform::shellbrowser
