/*
 * Paints many light controls through one see-through widget that covers the container's area. Each
 * entry pairs a control with the rectangle it last reported; the changing calls mark such
 * rectangles for repainting, and paintEvent lets the entries that touch them draw, from the front
 * of the vector to its back. A control has to be added before the other calls do anything for it.
 */
#include "platform/forms/GraphicLayer.h"

#include "platform/forms/ControlContainer.h"
#include "platform/forms/Shape.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace platform::forms {

namespace {

bool overlap(const QRect& a, const QRect& b)
{
    // right() and bottom() of a QRect are the last pixels inside it, hence <=: columns 0..9 and
    // 9..20 overlap, 0..9 and 10..20 do not.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

GraphicLayer* GraphicLayer::of(const ControlContainer& container)
{
    QWidget* area = container.childArea();
    if (!area)
        return nullptr;
    // The layer is looked up among the area's children, so the container stores nothing; a new one
    // belongs to the area, which deletes it.
    for (QObject* child : area->children())
        if (auto* layer = dynamic_cast<GraphicLayer*>(child))
            return layer;
    return new GraphicLayer(area);
}

GraphicLayer::GraphicLayer(QWidget* area)
    : QWidget(area)
{
    // The layer spans the whole area, so without this it would catch clicks meant for what lies
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(area->rect());
    area->installEventFilter(this);
    lower();
    show();
}

GraphicLayer::~GraphicLayer()
{
    for (const Entry& e : entries_)
        e.control->layerEnded();
}

bool GraphicLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        setGeometry(parentWidget()->rect());
    return false;
}

size_t GraphicLayer::find(const BorderedControl& control, size_t& slot) const
{
    if (slot < entries_.size() && entries_[slot].control == &control)
        return slot;
    // The hint was stale: searches from the top and corrects the slot. A result of entries_.size()
    // means the control is not here.
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].control == &control)
            return slot = i;
    return slot = entries_.size();
}

void GraphicLayer::damage(const QRect& area)
{
    if (!area.isEmpty())
        update(area);
}

void GraphicLayer::add(BorderedControl& control, size_t& slot)
{
    slot = entries_.size();
    entries_.push_back({ &control, QRect() });
}

void GraphicLayer::remove(BorderedControl& control, size_t& slot)
{
    const size_t i = find(control, slot);
    if (i == entries_.size())
        return;
    damage(entries_[i].shown);
    // The entries above move down and their slots go stale: after entry 2 is removed, the control
    // with slot 5 stands at 4, which find() notices at its next call.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
}

void GraphicLayer::showGraphic(BorderedControl& control, size_t& slot, const QRect& covered)
{
    const size_t i = find(control, slot);
    if (i == entries_.size())
        return;
    damage(entries_[i].shown);
    damage(covered);
    entries_[i].shown = covered;
}

void GraphicLayer::restack(BorderedControl& control, size_t& slot, int16_t position)
{
    const size_t i = find(control, slot);
    if (i == entries_.size())
        return;
    const Entry e = entries_[i];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (position == 0) {
        slot = entries_.size();
        entries_.push_back(e);
    } else {
        slot = 0;
        entries_.insert(entries_.begin(), e);
    }
    damage(e.shown);
}

void GraphicLayer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& dirty = event->region();
    const QRect bounds = dirty.boundingRect();
    const std::vector<QRect> parts(dirty.begin(), dirty.end());
    const auto touched = [&](const QRect& r) {
        return std::any_of(parts.begin(), parts.end(), [&](const QRect& p) { return overlap(p, r); });
    };
    // The bounding box rules out far entries cheaply; the parts then spare one lying in a gap,
    // such as columns 40..50 between dirty columns 0..9 and 90..99.
    for (const Entry& e : entries_)
        if (!e.shown.isEmpty() && overlap(e.shown, bounds) && touched(e.shown))
            e.control->paintGraphic(painter);
}

} // namespace platform::forms
