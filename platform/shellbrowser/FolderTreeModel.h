#pragma once

#include <QAbstractItemModel>
#include <QFileSystemModel>
#include <QPersistentModelIndex>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::shellbrowser {

// The folders under a few top folders (home and root, or one folder) of one
// QFileSystemModel. A folder under two tops (home is under root) shows in
// both; each showing is an item of its own.
class FolderTreeModel : public QAbstractItemModel {
public:
    explicit FolderTreeModel(QObject* parent);

    // The top folders, in order; folders that do not exist are left out.
    void setTops(const std::vector<std::string>& folders);
    const std::vector<std::string>& tops() const { return tops_; }
    // The item of a folder under the first top that holds it; invalid when
    // none does or it does not exist.
    QModelIndex indexOf(const std::string& folder) const;
    std::string pathOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry {
        int top;
        QPersistentModelIndex source;
    };
    QModelIndex sourceOf(const QModelIndex& index) const;
    QModelIndex itemOf(int top, const QModelIndex& source) const;
    QModelIndex topSource(int top) const;
    quintptr entryId(int top, const QModelIndex& source) const;
    void beginChange();
    void endChange();

    QFileSystemModel* files_;
    std::vector<std::string> tops_;
    mutable std::vector<Entry> entries_;
    mutable std::map<std::pair<int, const void*>, quintptr> ids_;
    QModelIndexList changing_;
    std::vector<std::pair<int, QPersistentModelIndex>> changingSources_;
    int changeDepth_ = 0;
};

} // namespace platform::shellbrowser
