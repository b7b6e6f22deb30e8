/*
 * Turns Qt's drag events on one widget into calls on its control, and the control's answer back
 * into Qt's. For enter, move and drop, the data, the allowed effects and the pointer state are
 * converted first, then the control is called, and answer() reports the effect it left. The mode
 * is read again at each event, so a change of OLEDropMode applies at once.
 */
#include "platform/forms/ControlDropTarget.h"

#include "platform/forms/ControlEvents.h"
#include "platform/forms/SurfaceControl.h"
#include "platform/ui/internal/MimeDataObject.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace platform::forms {

namespace {

constexpr int32_t vbDropEffectNone = 0;
constexpr int32_t vbDropEffectCopy = 1;
constexpr int32_t vbDropEffectMove = 2;

core::Object dataOf(const QMimeData* mime)
{
    return core::Object {
        std::make_shared<ui::DataObject>(mime ? ui::dataObjectFrom(*mime) : ui::DataObject()), "DataObject"
    };
}

// Copy and move together give 1 | 2 = 3; a link action has no bit here and is dropped.
int32_t effectOf(Qt::DropActions actions)
{
    int32_t effect = vbDropEffectNone;
    if (actions & Qt::CopyAction)
        effect |= vbDropEffectCopy;
    if (actions & Qt::MoveAction)
        effect |= vbDropEffectMove;
    return effect;
}

// A copy where the handler leaves both: a source told "moved" may delete
// what the control only refers to.
void answer(QDropEvent& event, int32_t effect)
{
    if (effect & vbDropEffectCopy)
        event.setDropAction(Qt::CopyAction);
    else if (effect & vbDropEffectMove)
        event.setDropAction(Qt::MoveAction);
    if (effect == vbDropEffectNone)
        event.ignore();
    else
        event.accept();
}

} // namespace

// The widget owns this object as its QObject parent. The control is held by plain reference, so it
// must live as long as drag events can reach the widget.
ControlDropTarget::ControlDropTarget(SurfaceControl& control, QWidget* widget)
    : QObject(widget)
    , control_(control)
    , widget_(widget)
{
    widget->installEventFilter(this);
}

bool ControlDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_ || control_.OLEDropMode() != 1)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // The cast holds for all three types, since Qt derives its enter and move events from
        // QDropEvent.
        auto& drop = static_cast<QDropEvent&>(*event);
        core::Object data = dataOf(drop.mimeData());
        // A variable, because the handler may change it: allowed 3 and left at 2 becomes a move,
        // left at 0 a refusal.
        int32_t effect = effectOf(drop.possibleActions());
        int16_t button = buttonOf(drop.buttons());
        int16_t shift = shiftOf(drop.modifiers());
        const QPointF at = drop.position();
        if (event->type() == QEvent::Drop)
            control_.widgetDrop(data, effect, button, shift, at.x(), at.y());
        else
            control_.widgetDragOver(
                data, effect, button, shift, at.x(), at.y(), event->type() == QEvent::DragEnter ? 0 : 2);
        answer(drop, effect);
        return true;
    }
    case QEvent::DragLeave: {
        // A leave event carries no data, position or buttons, so the control gets an empty
        // DataObject and zeros, and there is nothing to answer.
        core::Object data = dataOf(nullptr);
        int32_t effect = vbDropEffectNone;
        int16_t button = 0, shift = 0;
        control_.widgetDragOver(data, effect, button, shift, 0, 0, 1);
        return true;
    }
    default:
        return false;
    }
}

} // namespace platform::forms
