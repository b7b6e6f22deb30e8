/*
 * Runs a drag of files out of a control, from the callback that fills the data to the one that
 * learns the result. The vbDropEffect bits are translated to Qt drop actions for the drag and the
 * resulting action is translated back.
 */
#include "platform/forms/OLEDrag.h"

#include "platform/forms/Control.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace platform::forms {

ui::DataObject FileListData()
{
    std::vector<ui::DataObject::Format> formats;
    // The empty entry makes the format present before there are any files.
    formats.emplace_back("text/uri-list", std::vector<uint8_t>());
    return ui::DataObject(std::move(formats));
}

namespace {

Qt::DropActions actionsOf(int32_t effects)
{
    // Bits other than copy and move are ignored.
    Qt::DropActions actions = Qt::IgnoreAction;
    if (effects & vbDropEffectCopy)
        actions |= Qt::CopyAction;
    if (effects & vbDropEffectMove)
        actions |= Qt::MoveAction;
    return actions;
}

int32_t effectOf(Qt::DropAction action)
{
    if (action == Qt::CopyAction)
        return vbDropEffectCopy;
    if (action == Qt::MoveAction)
        return vbDropEffectMove;
    return vbDropEffectNone;
}

} // namespace

void OLEDrag(Control& source, const std::function<void(ui::DataObject& Data, int32_t& AllowedEffects)>& start,
    const std::function<void(int32_t Effect)>& complete)
{
    ui::DataObject data;
    int32_t allowed = vbDropEffectCopy | vbDropEffectMove;
    start(data, allowed);
    auto* mime = new QMimeData;
    if (data.GetFormat(ui::CF_HDROP)) {
        QList<QUrl> urls;
        for (const std::string& file : data.Files())
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
        // setUrls with no URL declares nothing; the format stays declared.
        if (urls.isEmpty())
            mime->setData(QStringLiteral("text/uri-list"), QByteArray());
        else
            mime->setUrls(urls);
    }
    QObject* owner = source.widget();
    // A control without a widget uses the application object as the drag's parent.
    auto* drag = new QDrag(owner ? owner : QCoreApplication::instance());
    drag->setMimeData(mime);
    const Qt::DropActions actions = actionsOf(allowed);
    // Copy is the default action when allowed, otherwise move. With neither allowed no drag
    // starts, and complete still runs, with vbDropEffectNone.
    const Qt::DropAction done = actions == Qt::IgnoreAction
        ? Qt::IgnoreAction
        : drag->exec(actions, actions & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
    // The drag owns the mime data, so both go together.
    drag->deleteLater();
    complete(effectOf(done));
}

} // namespace platform::forms
