/*
 * Shows chosen folders as the top rows of a one-column tree, with the folders below them taken
 * from a QFileSystemModel. An index carries a position in entries_, which holds the top it belongs
 * to and the source index; sourceOf() and itemOf() translate between the two models, and entryId()
 * hands out the positions. Source row changes are passed on as layout changes between
 * beginChange() and endChange(), so that persistent indexes follow their folders. setTops() and a
 * source reset empty the tables, which makes earlier ids meaningless.
 */
#include "platform/shellbrowser/FolderTreeModel.h"

#include <QDir>
#include <QFileInfo>

namespace platform::shellbrowser {

namespace {

std::string cleanPath(const std::string& folder)
{
    return QDir::cleanPath(QFileInfo(QString::fromStdString(folder)).absoluteFilePath()).toStdString();
}

bool isUnder(const std::string& path, const std::string& top)
{
    if (path == top)
        return true;
    // The added slash keeps "/home/ab" from counting as under "/home/a"; "/" already ends in one.
    const std::string prefix = top.ends_with('/') ? top : top + "/";
    return path.starts_with(prefix);
}

} // namespace

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , files_(new QFileSystemModel(this))
{
    files_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    files_->setReadOnly(true);
    files_->setRootPath(QStringLiteral("/"));
    // The source's rows move under its persistent indexes; ours follow them.
    auto begin = [this] { beginChange(); };
    auto end = [this] { endChange(); };
    connect(files_, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(files_, &QAbstractItemModel::rowsInserted, this, end);
    connect(files_, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(files_, &QAbstractItemModel::rowsRemoved, this, end);
    connect(files_, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
    connect(files_, &QAbstractItemModel::rowsMoved, this, end);
    connect(files_, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(files_, &QAbstractItemModel::layoutChanged, this, end);
    connect(files_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(files_, &QAbstractItemModel::modelReset, this, [this] {
        // Cleared between the begin and end of the reset, while views hold no indexes that they
        // may still use.
        entries_.clear();
        ids_.clear();
        endResetModel();
    });
    connect(files_, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) {
            // Tops may lie inside one another, so one source folder can have an item under several
            // of them. Column 0 is used because the source has more columns than this model.
            for (int top = 0; top < int(tops_.size()); ++top) {
                const QModelIndex a = itemOf(top, from.siblingAtColumn(0));
                const QModelIndex b = itemOf(top, to.siblingAtColumn(0));
                if (a.isValid() && b.isValid())
                    emit dataChanged(a, b);
            }
        });
}

void FolderTreeModel::setTops(const std::vector<std::string>& folders)
{
    beginResetModel();
    tops_.clear();
    for (const std::string& folder : folders) {
        // Folders that are missing are left out, so a top's number can be lower than its position
        // in the argument.
        const std::string path = cleanPath(folder);
        if (QFileInfo(QString::fromStdString(path)).isDir())
            tops_.push_back(path);
    }
    entries_.clear();
    ids_.clear();
    endResetModel();
}

// Looked up by path at each call, so it follows the folder when its source row changes; top must
// be a valid position in tops_.
QModelIndex FolderTreeModel::topSource(int top) const
{
    return files_->index(QString::fromStdString(tops_[size_t(top)]));
}

quintptr FolderTreeModel::entryId(int top, const QModelIndex& source) const
{
    // The top is part of the key: with tops "/home" and "/home/a", the folder "/home/a" gets one
    // id as a child of the first and another as the second top.
    const auto key = std::make_pair(top, static_cast<const void*>(source.internalPointer()));
    auto found = ids_.find(key);
    if (found != ids_.end()) {
        Entry& e = entries_[found->second];
        // The id stays the same while its source is brought up to date, so indexes already given
        // out lead to the current place.
        if (e.source != source)
            e.source = source;
        return found->second;
    }
    entries_.push_back({ top, QPersistentModelIndex(source) });
    const quintptr id = entries_.size() - 1;
    ids_.emplace(key, id);
    return id;
}

// Gives the item that shows source under the given top, or an invalid index when source lies
// outside it.
QModelIndex FolderTreeModel::itemOf(int top, const QModelIndex& source) const
{
    if (!source.isValid() || top < 0 || top >= int(tops_.size()))
        return {};
    const QModelIndex root = topSource(top);
    // A top's row is its number among the tops, not its row in the source: top 2 may be row 7 of
    // its parent folder. Folders below keep their source row.
    if (source == root)
        return createIndex(top, 0, entryId(top, source));
    for (QModelIndex up = source.parent(); up.isValid(); up = up.parent())
        if (up == root)
            return createIndex(source.row(), 0, entryId(top, source));
    return {};
}

QModelIndex FolderTreeModel::sourceOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() >= entries_.size())
        return {};
    return entries_[index.internalId()].source;
}

QModelIndex FolderTreeModel::indexOf(const std::string& folder) const
{
    const std::string path = cleanPath(folder);
    if (!QFileInfo(QString::fromStdString(path)).isDir())
        return {};
    // The first top that contains the folder wins: with "/home" before "/home/a", the folder
    // "/home/a/b" is found under "/home".
    for (int top = 0; top < int(tops_.size()); ++top)
        if (isUnder(path, tops_[size_t(top)]))
            return itemOf(top, files_->index(QString::fromStdString(path)));
    return {};
}

std::string FolderTreeModel::pathOf(const QModelIndex& index) const
{
    const QModelIndex source = sourceOf(index);
    return source.isValid() ? files_->filePath(source).toStdString() : std::string();
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(tops_.size()) ? itemOf(row, topSource(row)) : QModelIndex();
    const QModelIndex source = files_->index(row, 0, sourceOf(parent));
    if (!source.isValid())
        return {};
    // A child inherits its parent's top, which tells parent() later where to stop.
    return createIndex(row, 0, entryId(entries_[parent.internalId()].top, source));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const QModelIndex source = sourceOf(child);
    if (!source.isValid())
        return {};
    const int top = entries_[child.internalId()].top;
    // The source goes on up to the file system's root, but this tree ends at the top.
    if (source == topSource(top))
        return {};
    return itemOf(top, source.parent());
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(tops_.size());
    // Counts the folders the source has loaded so far; fetchMore() lets it load the rest.
    return files_->rowCount(sourceOf(parent));
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    return files_->data(sourceOf(index), role);
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !tops_.empty();
    return files_->hasChildren(sourceOf(parent));
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    // The tops are all known from setTops(), so the invisible root has nothing to fetch.
    return parent.isValid() && files_->canFetchMore(sourceOf(parent));
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        files_->fetchMore(sourceOf(parent));
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Drops are allowed on folders here although the source model is read-only.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

void FolderTreeModel::beginChange()
{
    // Source changes can nest; the outermost one alone saves the indexes and tells the views.
    if (changeDepth_++ > 0)
        return;
    emit layoutAboutToBeChanged();
    // Read after the signal, because views may create persistent indexes while handling it.
    changing_ = persistentIndexList();
    changingSources_.clear();
    // The source must be noted before its rows move. Its persistent index then follows the folder:
    // if one is inserted ahead of row 3, endChange() finds it at row 4.
    for (const QModelIndex& index : changing_)
        changingSources_.emplace_back(
            index.isValid() ? entries_[index.internalId()].top : -1, QPersistentModelIndex(sourceOf(index)));
}

void FolderTreeModel::endChange()
{
    if (--changeDepth_ > 0)
        return;
    QModelIndexList moved;
    moved.reserve(changing_.size());
    // A removed folder's source has become invalid, and an index that was invalid before carries
    // top -1; itemOf() gives an invalid index for both. The order must match changing_, since the
    // two lists are paired by position.
    for (const auto& [top, source] : changingSources_)
        moved.push_back(itemOf(top, source));
    changePersistentIndexList(changing_, moved);
    changing_.clear();
    changingSources_.clear();
    emit layoutChanged();
}

} // namespace platform::shellbrowser
