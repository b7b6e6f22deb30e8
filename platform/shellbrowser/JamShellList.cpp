/*
 * Shows one folder's entries in an icon or a report view over one item model and one selection.
 * Setting the folder or the filter, a change seen by the watcher, a drop and a delete all end in
 * reread, which matches the rows to the disk and raises OnAddItem for new ones. showView picks the
 * view and puts plain icons back; requestThumbnails then fills in thumbnails from the cache or
 * asks the workers, whose results arrive in thumbnailDone. The byPath map has to change together
 * with the model's rows, because rereads and thumbnails find their items through it.
 */
#include "platform/shellbrowser/JamShellList.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/FileListBox.h"
#include "platform/forms/WidgetLook.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shellbrowser/FileDrops.h"
#include "platform/shellbrowser/JamShellLink.h"
#include "platform/shellbrowser/ThumbnailCache.h"
#include "platform/shellbrowser/ThumbnailWorkers.h"
#include "platform/ui/internal/KeyCodes.h"

#include <QDateTime>
#include <QDrag>
#include <QEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace platform::shellbrowser {

// The views hand their drags to the list.
template <class Base> class FileListView : public Base {
public:
    using Base::Base;
    // Replaces the base class's own drag, which would carry the model's item data instead of
    // files. While it is unset, nothing is dragged.
    std::function<void()> dragStarted;

protected:
    void startDrag(Qt::DropActions) override
    {
        if (dragStarted)
            dragStarted();
    }
};

namespace {

namespace fs = std::filesystem;

// These roles, and UserRole + 3 (true while the thumbnail is shown), are set on the name cell in
// column 0 only; code that starts from another column has to go to that sibling first.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kFolderRole = Qt::UserRole + 2;
// Enough for the thumbnails of a few folders at the largest zoom.
constexpr size_t kCacheBytes = size_t(64) << 20;

std::string lower(std::string s)
{
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
    // undefined.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Entry {
    std::string name;
    bool folder;
};

// Reads the folder once, folders before files, each group sorted by name. The filter applies to
// files only, and names that begin with a dot are left out. A folder that cannot be opened gives
// an empty result; an error on the way ends the reading with what was found so far.
std::vector<Entry> entriesOf(const std::string& folder, const std::string& filter, bool showFolders)
{
    std::vector<Entry> folders, files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("."))
            continue;
        // An entry whose type cannot be read counts as a file, and its error stays apart from ec
        // so that the loop goes on.
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            if (showFolders)
                folders.push_back({ name, true });
        } else if (filter.empty() || forms::matchesFilePatterns(name, filter)) {
            files.push_back({ name, false });
        }
    }
    // Compares without case first and by bytes on a tie, so "a.txt" and "A.txt" keep a fixed order
    // ("A.txt" first). reread places new rows by this order, so two readings of the same names
    // must not differ in it.
    auto byName = [](const Entry& a, const Entry& b) {
        const std::string la = lower(a.name), lb = lower(b.name);
        return la != lb ? la < lb : a.name < b.name;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

struct MenuTexts {
    const char* open;
    const char* rename;
    const char* remove;
};

MenuTexts menuTexts()
{
    // The literals are UTF-8, so the menu has to convert them with fromUtf8.
    if (QLocale().language() == QLocale::German)
        return { "Öffnen", "Umbenennen", "Löschen" };
    return { "Open", "Rename", "Delete" };
}

// Raises the view's key releases with their virtual-key code.
class KeyUpFilter : public QObject {
public:
    KeyUpFilter(QObject* parent, std::function<void(int16_t&)> up)
        : QObject(parent)
        , up_(std::move(up))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key held down sends repeated releases; only the real one at the end is passed on.
            if (!key->isAutoRepeat()) {
                // A local copy goes out by reference, so a handler that changes the code does not
                // change what the view receives. Keys without a virtual-key code (0) raise
                // nothing.
                int16_t code = ui::virtualKeyOfQtKey(key->key(), key->modifiers() & Qt::KeypadModifier);
                if (code)
                    up_(code);
            }
        }
        // False lets the view handle the key as well.
        return false;
    }

private:
    std::function<void(int16_t&)> up_;
};

} // namespace

// The widgets and the state shared by the two views. The model owns the items; byPath points at
// those of column 0, so an entry must leave the map when its row is removed. The cache outlives a
// change of folder, so a return to an earlier folder can reuse its thumbnails.
struct JamShellList::View {
    QWidget* host = nullptr;
    QStackedLayout* stack = nullptr;
    QStandardItemModel* model = nullptr;
    FileListView<QListView>* icons = nullptr;
    FileListView<QTreeView>* report = nullptr;
    QFileSystemWatcher* watcher = nullptr;
    ThumbnailWorkers* workers = nullptr;
    ThumbnailCache cache { kCacheBytes };
    std::map<std::string, QStandardItem*> byPath;
    QFileIconProvider iconProvider;
    // True between the start of a rename edit and its result; tells an edit from the other item
    // changes.
    bool renaming = false;
};

JamShellList::JamShellList(const forms::ControlPlace& place)
    : ShellControl(place)
    , view_(std::make_unique<View>())
{
    View& v = *view_;
    v.host = new QWidget(place.container->childArea());
    v.stack = new QStackedLayout(v.host);
    v.model = new QStandardItemModel(v.host);
    v.model->setHorizontalHeaderLabels({ "Name", "Größe", "Typ", "Geändert am" });
    v.icons = new FileListView<QListView>(v.host);
    v.report = new FileListView<QTreeView>(v.host);
    v.icons->setModel(v.model);
    v.report->setModel(v.model);
    // Has to follow both setModel calls, because setModel gives a view a new selection model. With
    // one shared selection, the other methods can ask the icon view even while the report is
    // shown.
    v.report->setSelectionModel(v.icons->selectionModel());
    v.report->setRootIsDecorated(false);
    v.report->setUniformRowHeights(true);
    for (QAbstractItemView* view :
        { static_cast<QAbstractItemView*>(v.icons), static_cast<QAbstractItemView*>(v.report) }) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // No click or key starts an edit; the rename command opens the editor itself.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(true);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        v.stack->addWidget(view);
        QObject::connect(
            view, &QAbstractItemView::clicked, v.host, [this](const QModelIndex&) { OnClick(); });
        // A request over empty space opens no menu. A menu closed without a choice returns null
        // and runs nothing.
        QObject::connect(view, &QWidget::customContextMenuRequested, v.host, [this, view](const QPoint& at) {
            if (!view->indexAt(at).isValid())
                return;
            const MenuTexts texts = menuTexts();
            QMenu menu;
            QAction* open = menu.addAction(QString::fromUtf8(texts.open));
            QAction* rename = menu.addAction(QString::fromUtf8(texts.rename));
            menu.addSeparator();
            QAction* remove = menu.addAction(QString::fromUtf8(texts.remove));
            QAction* chosen = menu.exec(view->viewport()->mapToGlobal(at));
            if (chosen)
                contextCommand(chosen == open ? "open"
                        : chosen == rename    ? "rename"
                        : chosen == remove    ? "delete"
                                              : "");
        });
        // A drop on a folder's row goes into that folder, and one on a file or on empty space goes
        // into the folder shown. In the report the pointer may be over the size or date cell,
        // hence the step to column 0.
        acceptFileDrops(*view,
            { [this, view](const QPoint& at) {
                 const QModelIndex index = view->indexAt(at);
                 if (index.isValid() && index.siblingAtColumn(0).data(kFolderRole).toBool())
                     return index.siblingAtColumn(0).data(kPathRole).toString().toStdString();
                 return path_;
             },
                [this](const std::vector<std::string>& files, const std::string& folder, bool copy) {
                    dropFiles(files, folder, copy);
                } });
        view->installEventFilter(new KeyUpFilter(v.host, [this](int16_t& key) { OnKeyUp(key); }));
    }
    // Drags the selected files; a selection of folders alone starts no drag. The list deletes
    // nothing after a move, it only reads the folder again to see which files have left.
    auto drag = [this] {
        const SelectedFileList files = SelectedFiles();
        if (files.paths.empty())
            return;
        auto* drag = new QDrag(view_->host);
        drag->setMimeData(fileDragData(files.paths));
        if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) != Qt::IgnoreAction) {
            reread();
            OnOperation();
        }
    };
    v.icons->dragStarted = drag;
    v.report->dragStarted = drag;
    // Scrolling brings other rows into view, and these are then asked for as visible ones.
    QObject::connect(
        v.icons->verticalScrollBar(), &QScrollBar::valueChanged, v.host, [this] { requestThumbnails(); });
    QObject::connect(
        v.icons->horizontalScrollBar(), &QScrollBar::valueChanged, v.host, [this] { requestThumbnails(); });
    // The model reports icon and role changes here too. The flag lets only a rename edit through,
    // and only for the name column.
    QObject::connect(v.model, &QStandardItemModel::itemChanged, v.host, [this](QStandardItem* item) {
        if (view_->renaming && item->column() == 0)
            renamed(item->row(), item->text().toStdString());
    });
    v.watcher = new QFileSystemWatcher(v.host);
    QObject::connect(v.watcher, &QFileSystemWatcher::directoryChanged, v.host, [this] { reread(); });
    v.workers = new ThumbnailWorkers(
        v.host, [this](const std::string& path, const QImage& image) { thumbnailDone(path, image); });
    attach(v.host, true);
    defineColors(0x80000005, 0x80000008);
    setPixelGeometry(0, 0, 200, 160);
    showView();
}

// Defined here because View is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
JamShellList::~JamShellList() = default;

const forms::PropertyTable& JamShellList::properties() const
{
    using P = forms::PropertyRows<JamShellList>;
    // Built on the first call and shared by all lists; it extends the rows of ShellControl.
    static const forms::PropertyTable table(ShellControl::properties(),
        {
            P::value("Path", &JamShellList::Path, &JamShellList::Path),
            P::value("Filter", &JamShellList::Filter, &JamShellList::Filter),
            P::value("ShowFolders", &JamShellList::ShowFolders, &JamShellList::ShowFolders),
            P::value("Thumbnails", &JamShellList::Thumbnails, &JamShellList::Thumbnails),
            P::value("ViewStyle", &JamShellList::ViewStyle, &JamShellList::ViewStyle),
            P::value("ThumbnailWidth", &JamShellList::ThumbnailWidth, &JamShellList::ThumbnailWidth),
            P::value("ThumbnailHeight", &JamShellList::ThumbnailHeight, &JamShellList::ThumbnailHeight),
            P::value("ThumbnailBorderColor", &JamShellList::ThumbnailBorderColor,
                &JamShellList::ThumbnailBorderColor),
            P::readOnly("ItemsCount", &JamShellList::ItemsCount),
            P::readOnly("Selected", &JamShellList::Selected),
            P::readOnly("SelectedFilesSize", &JamShellList::SelectedFilesSize),
        });
    return table;
}

// Starts over with an empty list, so OnAddItem is raised for each entry even when the same folder
// is set again. The folder comes in by value, so passing the list's own Path() works although
// path_ is overwritten.
void JamShellList::Path(std::string folder)
{
    View& v = *view_;
    // removePaths prints a warning when given an empty list.
    if (!v.watcher->directories().isEmpty())
        v.watcher->removePaths(v.watcher->directories());
    // Requests for the old folder's entries are given up before their rows go.
    v.workers->drop();
    v.model->removeRows(0, v.model->rowCount());
    v.byPath.clear();
    path_ = std::move(folder);
    std::error_code ec;
    // The watch begins before the reading, so a file that arrives between the two still causes a
    // reread. A folder that does not exist is not watched and reads as empty.
    if (fs::is_directory(path_, ec))
        v.watcher->addPath(QString::fromStdString(path_));
    reread();
}

// Rows that still match stay, with their selection and thumbnails; OnAddItem is raised only for
// entries that the new patterns let in.
void JamShellList::Filter(std::string patterns)
{
    filter_ = std::move(patterns);
    reread();
}

void JamShellList::ShowFolders(bool value)
{
    showFolders_ = value;
    reread();
}

void JamShellList::Thumbnails(bool value)
{
    thumbnails_ = value;
    showView();
}

void JamShellList::ViewStyle(int16_t value)
{
    // Checked before anything is stored, so a refused value leaves the style as it was.
    if (value < 0 || value > 3)
        core::raise(380);
    viewStyle_ = value;
    showView();
}

void JamShellList::ThumbnailWidth(int32_t pixels)
{
    // At the lower limit of 8, the frame still leaves 6 pixels for the picture; 5 becomes 8 and
    // 2000 becomes 1024.
    thumbWidth_ = std::clamp(pixels, 8, 1024);
    showView();
}

void JamShellList::ThumbnailHeight(int32_t pixels)
{
    thumbHeight_ = std::clamp(pixels, 8, 1024);
    showView();
}

void JamShellList::ThumbnailBorderColor(uint32_t color)
{
    // Only stored: the colour is used when thumbnailDone draws a frame, so thumbnails already
    // drawn keep theirs.
    borderColor_ = color;
}

// The one size used both for the workers' requests and for the cache keys. Frames of 96 x 64 and
// 64 x 96 both give 96 and so share their cached images; thumbnailDone fits them into the frame.
int JamShellList::side() const
{
    return std::max(thumbWidth_, thumbHeight_);
}

// Applies the style, the thumbnail switch and the thumbnail size together; their setters and the
// constructor call it. Thumbnails appear in style 0 only.
void JamShellList::showView()
{
    View& v = *view_;
    const bool thumbs = thumbnails_ && viewStyle_ == 0;
    if (viewStyle_ == 3) {
        v.stack->setCurrentWidget(v.report);
    } else {
        v.stack->setCurrentWidget(v.icons);
        const bool big = viewStyle_ == 0;
        v.icons->setViewMode(big ? QListView::IconMode : QListView::ListMode);
        // Small icons run in rows and the list runs in columns; both wrap at the edge of the view.
        v.icons->setFlow(big || viewStyle_ == 1 ? QListView::LeftToRight : QListView::TopToBottom);
        v.icons->setWrapping(true);
        v.icons->setResizeMode(QListView::Adjust);
        v.icons->setMovement(QListView::Static);
        // A static view's mode and movement switch its drags and drops off.
        v.icons->setDragEnabled(true);
        v.icons->setAcceptDrops(true);
        v.icons->viewport()->setAcceptDrops(true);
        const QSize icon = thumbs ? QSize(thumbWidth_, thumbHeight_) : big ? QSize(32, 32) : QSize(16, 16);
        v.icons->setIconSize(icon);
        // The extra space holds the caption: 96 x 96 thumbnails get cells of 120 x 132. The empty
        // size for the other styles turns the grid off.
        v.icons->setGridSize(big ? QSize(icon.width() + 24, icon.height() + 36) : QSize());
    }
    // Thumbnails of another size, or none: every entry shows its icon again
    // until its thumbnail comes.
    v.workers->drop();
    for (int row = 0; row < v.model->rowCount(); ++row) {
        QStandardItem* item = v.model->item(row);
        item->setData(v.iconProvider.icon(QFileInfo(item->data(kPathRole).toString())), Qt::DecorationRole);
        // A cleared flag makes requestThumbnails consider the row again; those in the cache come
        // back in the call below.
        item->setData(false, Qt::UserRole + 3);
    }
    requestThumbnails();
}

// Brings the rows in line with the disk without rebuilding them: vanished entries go, known ones
// stay untouched and new ones are inserted. Does nothing while no folder is set. If the folder
// itself has gone, the reading is empty and all rows go.
void JamShellList::reread()
{
    View& v = *view_;
    if (path_.empty())
        return;
    const std::vector<Entry> entries = entriesOf(path_, filter_, showFolders_);
    std::map<std::string, bool> wanted;
    for (const Entry& e : entries)
        wanted[(fs::path(path_) / e.name).string()] = e.folder;
    // Runs from the last row up, since a removal moves the rows below it. The map entry goes first
    // because removeRow deletes its item.
    for (int row = v.model->rowCount() - 1; row >= 0; --row) {
        const std::string path = v.model->item(row)->data(kPathRole).toString().toStdString();
        if (!wanted.contains(path)) {
            v.byPath.erase(path);
            v.model->removeRow(row);
        }
    }
    // Entries keep the order of the folder's reading; a new one goes to its
    // place by name.
    int row = 0;
    const QLocale locale;
    for (const Entry& e : entries) {
        const std::string path = (fs::path(path_) / e.name).string();
        // A known entry only moves the insert position on. With rows a and c and a new file b: a
        // makes the position 1, b is inserted at 1, and c is passed over.
        if (v.byPath.contains(path)) {
            ++row;
            continue;
        }
        const QString qpath = QString::fromStdString(path);
        const QFileInfo info(qpath);
        auto* name = new QStandardItem(v.iconProvider.icon(info), QString::fromStdString(e.name));
        name->setData(qpath, kPathRole);
        name->setData(e.folder, kFolderRole);
        name->setEditable(false);
        auto* size = new QStandardItem(e.folder ? QString() : locale.formattedDataSize(info.size()));
        auto* type = new QStandardItem(e.folder ? QString() : info.suffix().toUpper());
        auto* time = new QStandardItem(locale.toString(info.lastModified(), QLocale::ShortFormat));
        for (QStandardItem* cell : { size, type, time })
            cell->setEditable(false);
        // The model takes ownership of the four cells. The thumbnail flag is not set on a new row,
        // which reads as false, so the request below includes it.
        v.model->insertRow(row++, { name, size, type, time });
        v.byPath[path] = name;
        // Raised when the row and its map entry are in place, so a handler already finds the entry
        // in the list.
        OnAddItem();
    }
    requestThumbnails();
}

// Runs after a reread, a change of view and each scroll, and skips folders and rows that show
// their thumbnail. A path whose image has not come in yet may therefore be requested more than
// once.
void JamShellList::requestThumbnails()
{
    View& v = *view_;
    if (!thumbnails_ || viewStyle_ != 0 || !v.model->rowCount())
        return;
    const QRect shown = v.icons->viewport()->rect();
    std::vector<std::string> visible, rest;
    for (int row = 0; row < v.model->rowCount(); ++row) {
        QStandardItem* item = v.model->item(row);
        if (item->data(kFolderRole).toBool() || item->data(Qt::UserRole + 3).toBool())
            continue;
        const std::string path = item->data(kPathRole).toString().toStdString();
        // A cached image is shown at once and does not go to the workers.
        if (const auto key = thumbnailKeyOf(path, side()))
            if (const QImage* held = v.cache.find(*key)) {
                thumbnailDone(path, *held);
                continue;
            }
        (v.icons->visualRect(item->index()).intersects(shown) ? visible : rest).push_back(path);
    }
    if (!rest.empty())
        v.workers->request(rest, side(), false);
    if (!visible.empty())
        v.workers->request(visible, side(), true);
}

// Takes an image from the workers or from the cache. A path that has left the list in the meantime
// is ignored; a null image leaves the entry with its icon and its flag unset.
void JamShellList::thumbnailDone(const std::string& path, const QImage& image)
{
    View& v = *view_;
    auto found = v.byPath.find(path);
    if (found == v.byPath.end() || image.isNull())
        return;
    // An image that came from the cache is found again under its key and is not put a second time.
    if (const auto key = thumbnailKeyOf(path, side()))
        if (!v.cache.find(*key))
            v.cache.put(*key, image);
    // The picture centred in its frame of the border colour.
    QImage framed(thumbWidth_, thumbHeight_, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    {
        // The painter lives in a block of its own because it must have ended before the finished
        // image is turned into a pixmap.
        QPainter p(&framed);
        // The frame takes one pixel on each side. In a 96 x 96 frame, a 200 x 100 image shrinks to
        // 94 x 47 and is drawn at (1, 24); a 50 x 40 image fits, keeps its size and is drawn at
        // (23, 28).
        const QImage fitted = image.size().boundedTo(framed.size() - QSize(2, 2)) == image.size()
            ? image
            : image.scaled(framed.size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage((framed.width() - fitted.width()) / 2, (framed.height() - fitted.height()) / 2, fitted);
        p.setPen(forms::toQColor(borderColor_));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
        // reduced to keep it inside the image.
        p.drawRect(framed.rect().adjusted(0, 0, -1, -1));
    }
    QStandardItem* item = found->second;
    item->setData(QIcon(QPixmap::fromImage(framed)), Qt::DecorationRole);
    item->setData(true, Qt::UserRole + 3);
    OnThumbnailUpdated(item->row());
}

int32_t JamShellList::Selected() const
{
    const QItemSelectionModel* selection = view_->icons->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // The current entry can be outside the selection; then the first of the selected rows stands
    // in for it.
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::string JamShellList::Items(int32_t index) const
{
    // item() gives null past the last row, so an index beyond either end results in "".
    QStandardItem* item = index >= 0 ? view_->model->item(index) : nullptr;
    return item ? item->text().toStdString() : std::string();
}

int32_t JamShellList::ItemsCount() const
{
    return view_->model->rowCount();
}

std::string JamShellList::GetFullPath(int32_t index) const
{
    QStandardItem* item = index >= 0 ? view_->model->item(index) : nullptr;
    return item ? item->data(kPathRole).toString().toStdString() : std::string();
}

SelectedFileList JamShellList::SelectedFiles() const
{
    SelectedFileList files;
    QModelIndexList rows = view_->icons->selectionModel()->selectedRows();
    // selectedRows follows the order of the selection ranges; sorting gives the order on screen.
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        if (!row.data(kFolderRole).toBool())
            files.paths.push_back(row.data(kPathRole).toString().toStdString());
    return files;
}

double JamShellList::SelectedFilesSize() const
{
    double bytes = 0;
    for (const std::string& path : SelectedFiles().paths) {
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        // A file that has gone or cannot be read adds nothing. A double holds sums far beyond 32
        // bits, exact up to 2^53 bytes.
        if (!ec)
            bytes += double(size);
    }
    return bytes;
}

void JamShellList::Clear()
{
    View& v = *view_;
    v.workers->drop();
    if (!v.watcher->directories().isEmpty())
        v.watcher->removePaths(v.watcher->directories());
    v.model->removeRows(0, v.model->rowCount());
    v.byPath.clear();
    // With the path empty, reread returns at once, so a later change of the filter brings nothing
    // back until Path is set.
    path_.clear();
}

void JamShellList::linked(JamShellLink& link)
{
    // If the link's tree already has a folder selected, this call sets the list's Path at once.
    link.attachList(this);
}

void JamShellList::select(int32_t index)
{
    QItemSelectionModel* selection = view_->icons->selectionModel();
    if (index < 0 || index >= ItemsCount()) {
        // Clears the current index too, so Selected gives -1 afterwards.
        selection->clear();
        return;
    }
    // The Rows flag matters: isRowSelected and selectedRows, which the other methods rely on,
    // count a row only when all of its columns are selected.
    selection->setCurrentIndex(
        view_->model->index(index, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Without a selected entry or a command, nothing happens and no event is raised. "open" and
// "rename" act on the one entry from Selected; "delete" takes all selected rows, folders included.
void JamShellList::contextCommand(const std::string& command)
{
    const int32_t current = Selected();
    if (current < 0 || command.empty())
        return;
    OnContextMenuSelect(command);
    if (command == "open") {
        shell::ShellExecute("open", GetFullPath(current));
    } else if (command == "rename") {
        View& v = *view_;
        QAbstractItemView* view = viewStyle_ == 3 ? static_cast<QAbstractItemView*>(v.report) : v.icons;
        QStandardItem* item = v.model->item(current);
        // Items are editable only during a rename. This call itself reports an item change, so it
        // comes before the flag is set; the other way round, the unchanged name would be taken for
        // the result.
        item->setEditable(true);
        v.renaming = true;
        // Returns with the editor open; the new name arrives later through itemChanged and goes on
        // to renamed.
        view->edit(item->index());
    } else if (command == "delete") {
        QModelIndexList rows = view_->icons->selectionModel()->selectedRows();
        for (const QModelIndex& row : rows)
            QFile::moveToTrash(row.data(kPathRole).toString());
        // Only after the loop, since a reread removes rows and the indexes collected above would
        // no longer hold. An entry that could not be trashed is still on the disk and keeps its
        // row.
        reread();
        OnOperation();
    }
}

void JamShellList::renamed(int row, const std::string& name)
{
    View& v = *view_;
    // Cleared first, because the changes to the item below raise itemChanged again and would lead
    // back here.
    v.renaming = false;
    QStandardItem* item = v.model->item(row);
    item->setEditable(false);
    const fs::path from(item->data(kPathRole).toString().toStdString());
    const fs::path to = from.parent_path() / name;
    std::error_code ec;
    // A name with a separator, or one in use, is refused and the old one stays.
    if (name.empty() || name.find('/') != std::string::npos || fs::exists(to, ec) || name == "."
        || name == "..") {
        const QSignalBlocker quiet(v.model);
        item->setText(QString::fromStdString(from.filename().string()));
        return;
    }
    // On POSIX systems rename replaces an existing file without asking, which is why a name in use
    // is refused above. An unchanged name counts as in use and ends there too.
    fs::rename(from, to, ec);
    if (ec) {
        const QSignalBlocker quiet(v.model);
        item->setText(QString::fromStdString(from.filename().string()));
        return;
    }
    // The map and the stored path take the new name now, so the reread that the watcher causes
    // finds the entry known. Otherwise it would remove the row and add it again with OnAddItem.
    v.byPath.erase(from.string());
    v.byPath[to.string()] = item;
    item->setData(QString::fromStdString(to.string()), kPathRole);
    OnOperation();
}

void JamShellList::dropFiles(const std::vector<std::string>& files, const std::string& folder, bool copy)
{
    OnBeforeShellDrop();
    transferFiles(files, folder, copy);
    // Read here without waiting for the watcher, so that handlers of OnOperation see the new
    // state. Files dropped into a subfolder only disappear from the list if they came from it.
    reread();
    OnOperation();
}

bool JamShellList::showsThumbnail(int32_t index) const
{
    QStandardItem* item = index >= 0 ? view_->model->item(index) : nullptr;
    return item && item->data(Qt::UserRole + 3).toBool();
}

ThumbnailCache& JamShellList::thumbnailCache() const
{
    return view_->cache;
}

ThumbnailWorkers& JamShellList::thumbnailWorkers() const
{
    return *view_->workers;
}

QWidget* JamShellList::shownView() const
{
    return view_->stack->currentWidget();
}

void JamShellList::retire()
{
    // Work is dropped and the handlers are cleared before the link is let go, so nothing that
    // follows can raise an event of this list.
    view_->workers->drop();
    OnClick = nullptr;
    OnKeyUp = nullptr;
    OnAddItem = nullptr;
    OnOperation = nullptr;
    OnBeforeShellDrop = nullptr;
    OnContextMenuSelect = nullptr;
    OnThumbnailUpdated = nullptr;
    ShellLink(nullptr);
    forms::Control::retire();
}

} // namespace platform::shellbrowser
