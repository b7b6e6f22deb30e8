/*
 * Turns file drags over an item view into calls on two hooks, and does the copying or moving on
 * disk. acceptFileDrops() puts a DropFilter on the viewport, where drag events arrive; the filter
 * asks folderAt for the target and reports the final drop through dropped. transferFiles() is not
 * called by the filter, so the hook's owner decides what a drop does.
 */
#include "platform/shellbrowser/FileDrops.h"

#include "platform/ui/DataObject.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <span>

namespace platform::shellbrowser {

namespace {

constexpr char kUriList[] = "text/uri-list";

std::vector<std::string> filesOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(kUriList))
        return {};
    const QByteArray bytes = data->data(kUriList);
    return ui::LocalFilesFromUriList(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

class DropFilter : public QObject {
public:
    // The parent owns the filter, so it lives as long as the view.
    DropFilter(QObject* parent, FileDropHooks hooks)
        : QObject(parent)
        , hooks_(std::move(hooks))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        // Enter and move events derive from QDropEvent, so the cast holds for all three types.
        auto* drop = static_cast<QDropEvent*>(event);
        const std::string folder = hooks_.folderAt(drop->position().toPoint());
        const std::vector<std::string> files = filesOf(drop->mimeData());
        if (folder.empty() || files.empty()) {
            drop->ignore();
            // True even for a refused drop, which keeps the view's own drag handling from seeing
            // the event.
            return true;
        }
        const bool copy = drop->modifiers() & Qt::ControlModifier;
        drop->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        drop->accept();
        if (type == QEvent::Drop)
            hooks_.dropped(files, folder, copy);
        return true;
    }

private:
    // Both must be set, as calling an empty std::function throws.
    FileDropHooks hooks_;
};

} // namespace

void acceptFileDrops(QAbstractItemView& view, FileDropHooks hooks)
{
    view.setAcceptDrops(true);
    view.viewport()->setAcceptDrops(true);
    view.setDropIndicatorShown(true);
    view.viewport()->installEventFilter(new DropFilter(&view, std::move(hooks)));
}

QMimeData* fileDragData(const std::vector<std::string>& files)
{
    // Made without a parent: the caller owns it until it hands it on, usually to a QDrag.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& file : files)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
    data->setUrls(urls);
    return data;
}

int transferFiles(const std::vector<std::string>& files, const std::string& folder, bool copy)
{
    namespace fs = std::filesystem;
    int done = 0;
    for (const std::string& file : files) {
        std::error_code ec;
        const fs::path from(file);
        // "/a/x.txt" into "/b" gives "/b/x.txt"; into "/a" it gives itself, which exists and is
        // skipped.
        const fs::path to = fs::path(folder) / from.filename();
        if (fs::exists(to, ec) || !fs::exists(from, ec))
            continue;
        if (copy) {
            fs::copy(from, to, fs::copy_options::recursive, ec);
        } else {
            fs::rename(from, to, ec);
            if (ec == std::errc::cross_device_link) {
                // Another file system: a copy, and the original goes only
                // once the copy is whole.
                ec.clear();
                fs::copy(from, to, fs::copy_options::recursive, ec);
                if (!ec)
                    fs::remove_all(from, ec);
            }
        }
        // Counts a file when its last step left no error; for a move between file systems that
        // includes removing the original.
        if (!ec)
            ++done;
    }
    return done;
}

} // namespace platform::shellbrowser
