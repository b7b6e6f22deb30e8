/*
 * Shows a ribbon bar as Qt widgets and carries the user's input back to its controls. The
 * constructor builds the tab strip, the pages and the control widgets, then sync copies the
 * controls' values in; sync can be repeated, while a changed shape makes shows() false and calls
 * for a new view. Handlers of value fields write the new value into the control before they call a
 * hook, so the hook reads it up to date. The tab bar, the page stack and shownTabs_ share one
 * index. Widgets keep plain pointers to controls, which must stay alive as long as the view is
 * used.
 */
#include "platform/ribbon/RibbonTabsView.h"

#include "platform/ribbon/ItemStore.h"
#include "platform/ribbon/RibbonMenus.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace platform::ribbon {

// Red sits in the lowest byte and blue in the third, the reverse of a skin's 0x00RRGGBB:
// 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor qColorOf(int32_t oleColor)
{
    return QColor(oleColor & 0xFF, (oleColor >> 8) & 0xFF, (oleColor >> 16) & 0xFF);
}

namespace {

constexpr int kRowHeight = 22;
// Room for three rows and the two gaps of 1 between them: 3 * 22 + 2 = 68. A change to kRowHeight
// or to the grid's spacing in build has to be carried over here.
constexpr int kGroupContent = 68;
constexpr int kDefaultGalleryHeight = 60;
// The codes passed to Hooks::notify, by which its handler tells the kind of field. Just the scroll
// bar sends data with its code, the new position; the others send 0.
constexpr int kCNotifySelChange = 1;
constexpr int kENotifyChange = 0x300;
constexpr int kSbNotifyScroll = 0x114;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Texts stand in for each other: the tooltip falls back to the description, and the accessible
// name to the tooltip, so a control without a caption still has a name if it has a tooltip.
void tagWith(QWidget& widget, const RibbonControl& control)
{
    widget.setProperty(kCommandIdProperty, control.Id());
    widget.setToolTip(q(control.ToolTipText().empty() ? control.DescriptionText() : control.ToolTipText()));
    if (!control.DescriptionText().empty())
        widget.setStatusTip(q(control.DescriptionText()));
    widget.setAccessibleName(q(control.Caption().empty() ? control.ToolTipText() : control.Caption()));
}

// Items of a store in cells of the store's size; labels head their
// sections where the gallery shows them.
class GalleryView : public QAbstractScrollArea {
public:
    GalleryView(
        QWidget* parent, RibbonControl& control, bool labels, std::function<void(RibbonControl&)> chosen)
        : QAbstractScrollArea(parent)
        , control_(control)
        , labels_(labels)
        , chosen_(std::move(chosen))
    {
        // A bar that came and went with the content would change the viewport's width, and with it
        // the number of columns.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::StyledPanel);
        // Without tracking, Qt sends move events only while a button is held, and the hover
        // highlight would not follow the pointer.
        viewport()->setMouseTracking(true);
        setAccessibleName(q(control.Caption().empty() ? control.ToolTipText() : control.Caption()));
    }

protected:
    // The item belongs to the store; the rectangle is in content coordinates, before scrolling.
    struct Cell {
        const GalleryItem* item;
        QRect rect;
    };
    // Lays the items out afresh on each call, so painting, hit testing and the scroll range agree
    // on the same positions. In a viewport 200 wide, cells of 32 make 200 / 32 = 6 columns, and
    // the eighth item lands in the second row at x = 32. A cell wider than the viewport still gets
    // one column. Without a store the list is empty.
    std::vector<Cell> cells() const
    {
        std::vector<Cell> out;
        ItemStore* store = control_.Items();
        if (!store)
            return out;
        const int w = store->ItemWidth(), h = store->ItemHeight();
        const int columns = std::max(1, viewport()->width() / w);
        int x = 0, y = 0;
        for (const auto& item : *store) {
            if (item->Label) {
                if (!labels_)
                    continue;
                // A label closes a partly filled row. After a full row x is already 0 and y has
                // moved on, so no blank row appears.
                if (x > 0)
                    y += h, x = 0;
                out.push_back({ item.get(), QRect(0, y, viewport()->width(), 18) });
                y += 18;
                continue;
            }
            out.push_back({ item.get(), QRect(x * w, y, w, h) });
            if (++x >= columns)
                x = 0, y += h;
        }
        return out;
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        relayout();
    }
    // Cells run downwards, so the last one ends the content; QRect::bottom() is the last row
    // inside the rectangle, hence the + 1. Content 200 high in a viewport of 60 scrolls from 0 to
    // 140, and content that fits gives an empty range.
    void relayout()
    {
        const auto all = cells();
        const int bottom = all.empty() ? 0 : all.back().rect.bottom() + 1;
        const int step = control_.Items() ? control_.Items()->ItemHeight() : 32;
        verticalScrollBar()->setRange(0, std::max(0, bottom - viewport()->height()));
        verticalScrollBar()->setSingleStep(step);
        verticalScrollBar()->setPageStep(std::max(step, viewport()->height()));
    }
    // Nothing is shifted on the screen: paintEvent reads the scroll bar's value and draws every
    // visible cell at its new place.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void paintEvent(QPaintEvent*) override
    {
        // The store may have changed since the last resize. Setting the range first also clamps
        // the scroll position, which is read below as the offset.
        relayout();
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), palette().base());
        ItemStore* store = control_.Items();
        if (!store)
            return;
        const int dy = verticalScrollBar()->value();
        for (const Cell& cell : cells()) {
            const QRect r = cell.rect.translated(0, -dy);
            if (!r.intersects(viewport()->rect()))
                continue;
            if (cell.item->Label) {
                painter.fillRect(r, palette().button());
                painter.drawText(
                    r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, q(cell.item->Caption));
                continue;
            }
            GalleryDrawItem draw { control_, *cell.item, r.x(), r.y(), r.width(), r.height() };
            draw.Enabled = control_.Enabled();
            draw.Selected = cell.item == hovered_;
            // The store's draw event comes first. When its handler sets Handled, the default
            // highlight and icon are left out.
            store->DrawItem(draw);
            if (draw.Handled)
                continue;
            if (cell.item == hovered_)
                painter.fillRect(r.adjusted(1, 1, -1, -1), palette().highlight().color().lighter(160));
            if (const QIcon* icon = store->images().icon(cell.item->Id))
                icon->paint(&painter, r.adjusted(2, 2, -2, -2));
        }
    }
    // Takes a point in the viewport and adds the scroll offset to compare it with the cells: with
    // the bar at 60, a click at y = 10 tests y = 70. Labels and empty space give null, so neither
    // can be hovered or chosen.
    const GalleryItem* itemAt(const QPoint& at) const
    {
        const QPoint p = at + QPoint(0, verticalScrollBar()->value());
        for (const Cell& cell : cells())
            if (!cell.item->Label && cell.rect.contains(p))
                return cell.item;
        return nullptr;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const GalleryItem* item = itemAt(event->position().toPoint());
        if (item != hovered_) {
            hovered_ = item;
            viewport()->update();
        }
    }
    void leaveEvent(QEvent*) override
    {
        hovered_ = nullptr;
        viewport()->update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !control_.Enabled())
            return;
        const GalleryItem* item = itemAt(event->position().toPoint());
        ItemStore* store = control_.Items();
        if (!item || !store)
            return;
        // The choosing click is the one draw with Pressed; the repaint that
        // follows draws the item plainly again.
        const QPoint p = event->position().toPoint();
        // Here the event gets the pointer's position, not the corner of the cell as in paintEvent,
        // together with the store's cell size.
        GalleryDrawItem draw { control_, *item, p.x(), p.y(), store->ItemWidth(), store->ItemHeight() };
        draw.Pressed = true;
        draw.Selected = true;
        store->DrawItem(draw);
        control_.SelectedItem(item);
        viewport()->update();
        // Runs last, so the handler finds SelectedItem already set.
        chosen_(control_);
    }

private:
    RibbonControl& control_;
    bool labels_;
    std::function<void(RibbonControl&)> chosen_;
    // Only compared with the items of the current cells, never read through.
    const GalleryItem* hovered_ = nullptr;
};

// Puts an optional caption and the field into one row, which takes over the field as its child. A
// positive Width() fixes the whole row, caption included, and the field gets what is left;
// otherwise the field gets fieldWidth and the caption adds to it. The fixed height is what makes
// build treat the row as a small control.
QWidget* labelled(QWidget* parent, const RibbonControl& control, QWidget* field, int fieldWidth)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    if (!control.Caption().empty()) {
        auto* label = new QLabel(q(control.Caption()), row);
        // With a buddy, an & in the caption becomes a shortcut that moves the focus to the field.
        label->setBuddy(field);
        layout->addWidget(label);
    }
    field->setParent(row);
    field->setFixedHeight(kRowHeight - 2);
    layout->addWidget(field);
    if (control.Width() > 0) {
        row->setFixedWidth(control.Width());
    } else {
        field->setFixedWidth(fieldWidth);
    }
    row->setFixedHeight(kRowHeight);
    return row;
}

// Draws a 16 by 16 icon: the control's picture squeezed into the upper 12 rows, the colour in the
// lower 4. With no picture the upper part stays transparent.
void paintColorBar(QToolButton& button, const QIcon* icon, int32_t color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (icon)
        icon->paint(&painter, QRect(0, 0, 16, 12));
    painter.fillRect(QRect(0, 12, 16, 4), qColorOf(color));
    // Painting has to end before the pixmap is handed on to the icon.
    painter.end();
    button.setIcon(QIcon(pixmap));
}

} // namespace

QWidget* RibbonTabsView::makeGallery(
    QWidget* parent, RibbonControl& control, bool labels, std::function<void(RibbonControl&)> chosen)
{
    auto* view = new GalleryView(parent, control, labels, std::move(chosen));
    view->setProperty(kCommandIdProperty, control.Id());
    return view;
}

RibbonTabsView::RibbonTabsView(QWidget* parent, RibbonBar& bar, Hooks hooks)
    : QWidget(parent)
    , bar_(bar)
    , hooks_(std::move(hooks))
{
    setObjectName("RibbonTabs");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs_ = new QTabBar(this);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("RibbonPages");
    layout->addWidget(tabs_);
    layout->addWidget(pages_, 1);
    // The index is -1 when the bar has no tabs. A tab that is already selected only has its page
    // shown, so tabChosen reports real changes; sync and build block this signal and do not
    // report.
    QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0 || static_cast<size_t>(index) >= shownTabs_.size())
            return;
        pages_->setCurrentIndex(index);
        if (!shownTabs_[static_cast<size_t>(index)]->Selected()) {
            shownTabs_[static_cast<size_t>(index)]->Selected(true);
            hooks_.tabChosen();
        }
    });
    // build creates the widgets, sync then gives them their values and picks the active tab.
    build();
    sync();
}

// Flattens the bar into addresses and counts that can be compared as one vector. A visible tab
// with one group holding one visible control, with no list entries and no store, gives seven
// numbers: tab, 1, group, control, 0, 1, -1. The -1 tells a missing store from an empty one, which
// gives 0.
std::vector<intptr_t> RibbonTabsView::shapeOf(const RibbonBar& bar)
{
    std::vector<intptr_t> shape;
    for (const auto& tab : bar) {
        shape.push_back(reinterpret_cast<intptr_t>(tab.get()));
        shape.push_back(tab->Visible());
        for (const auto& group : *tab) {
            shape.push_back(reinterpret_cast<intptr_t>(group.get()));
            for (const auto& control : group->Controls()) {
                shape.push_back(reinterpret_cast<intptr_t>(control.get()));
                shape.push_back(control->ListCount());
                shape.push_back(control->Visible());
                shape.push_back(control->Items() ? control->Items()->Count() : -1);
            }
        }
    }
    return shape;
}

// The stored addresses are compared as numbers and never followed, so this works after tabs or
// controls have been removed.
bool RibbonTabsView::shows(const RibbonBar& bar) const
{
    return &bar == &bar_ && shapeOf(bar) == shape_;
}

void RibbonTabsView::build()
{
    shape_ = shapeOf(bar_);
    {
        // Removing tabs moves the current index, which would otherwise run the handler and select
        // other tabs in the bar.
        const QSignalBlocker block(tabs_);
        while (tabs_->count() > 0)
            tabs_->removeTab(0);
    }
    // removeWidget only takes the page out of the stack; deleting it also deletes the control
    // widgets on it.
    while (pages_->count() > 0) {
        QWidget* page = pages_->widget(0);
        pages_->removeWidget(page);
        delete page;
    }
    shownTabs_.clear();
    widgets_.clear();
    for (const auto& tab : bar_) {
        // Hidden tabs get no page, so positions here differ from those in the bar: with the second
        // of three tabs hidden, the third has index 1.
        if (!tab->Visible())
            continue;
        auto* page = new QWidget(pages_);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 0);
        row->setSpacing(2);
        for (const auto& group : *tab) {
            auto* frame = new QFrame(page);
            frame->setObjectName("RibbonGroup");
            frame->setFrameShape(QFrame::StyledPanel);
            auto* column = new QVBoxLayout(frame);
            column->setContentsMargins(3, 2, 3, 1);
            column->setSpacing(1);
            auto* body = new QWidget(frame);
            auto* grid = new QGridLayout(body);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setHorizontalSpacing(3);
            grid->setVerticalSpacing(1);
            grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            int col = 0, line = 0;
            for (const auto& control : group->Controls()) {
                if (!control->Visible())
                    continue;
                QWidget* widget = makeControl(body, *control);
                widgets_[control.get()] = widget;
                // No layout has run yet, so this rests on the sizes makeControl has set: 22 for a
                // plain row, a minimum of 66 for a large button.
                const bool tall = widget->height() > kRowHeight || widget->minimumHeight() > kRowHeight
                    || control->Type() == xtpControlGallery;
                // A control that starts a group opens a new column, unless the one before it has
                // just finished its column.
                if (control->BeginGroup() && (line > 0 || col > 0)) {
                    if (line > 0)
                        ++col, line = 0;
                }
                if (tall) {
                    if (line > 0)
                        ++col, line = 0;
                    grid->addWidget(widget, 0, col, 3, 1, Qt::AlignTop);
                    ++col;
                } else {
                    grid->addWidget(widget, line, col, Qt::AlignLeft | Qt::AlignVCenter);
                    if (++line == 3)
                        ++col, line = 0;
                }
            }
            body->setFixedHeight(kGroupContent);
            column->addWidget(body, 1);
            // A label without a buddy would show the & itself.
            auto* caption = new QLabel(q(group->Caption()).remove(QLatin1Char('&')), frame);
            caption->setAlignment(Qt::AlignCenter);
            caption->setObjectName("RibbonGroupCaption");
            column->addWidget(caption);
            row->addWidget(frame);
        }
        row->addStretch(1);
        pages_->addWidget(page);
        // Qt makes the first tab added current by itself; blocked, this is not taken for a choice.
        const QSignalBlocker block(tabs_);
        tabs_->addTab(q(tab->Caption()));
        shownTabs_.push_back(tab.get());
    }
}

// Makes the widget for a control and connects it, leaving values to sync. What is returned is a
// contract with sync: check boxes and buttons come back as themselves and are cast there, while
// combo boxes, edits and sliders come inside a row and are searched for. A new type has to be
// handled in both places.
QWidget* RibbonTabsView::makeControl(QWidget* parent, RibbonControl& control)
{
    RibbonControl* c = &control;
    const QIcon* icon = hooks_.iconOf(control);
    QWidget* widget = nullptr;
    switch (control.Type()) {
    case xtpControlCheckBox: {
        auto* box = new QCheckBox(q(control.Caption()), parent);
        QObject::connect(box, &QCheckBox::clicked, this, [this, box, c] {
            // The check mark is the handler's to set.
            const QSignalBlocker block(box);
            // Qt has already flipped the box on the click; this puts it back to the control's
            // state before the command runs.
            box->setChecked(c->Checked());
            hooks_.execute(*c);
        });
        if (control.Width() > 0)
            box->setFixedWidth(control.Width());
        box->setFixedHeight(kRowHeight);
        widget = box;
        break;
    }
    case xtpControlComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(control.DropDownListStyle());
        QStringList entries;
        entries.reserve(control.ListCount());
        for (int32_t i = 0; i < control.ListCount(); ++i)
            entries << q(control.List(i));
        combo->addItems(entries);
        if (combo->isEditable() && combo->completer()) {
            combo->completer()->setCompletionMode(
                control.AutoComplete() ? QCompleter::InlineCompletion : QCompleter::PopupCompletion);
            // Otherwise Return would add the typed text to the entries, and the rows would no
            // longer match the control's list.
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        // activated comes only from the user's choice, not from setCurrentIndex. ListPosition
        // turns the row, counted from 0, into the value ListIndex takes; sync searches the other
        // way.
        QObject::connect(combo, &QComboBox::activated, this, [this, c](int index) {
            c->ListIndex(c->ListPosition(index));
            hooks_.notify(*c, kCNotifySelChange, 0);
        });
        if (combo->isEditable())
            QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo, c] {
                // editingFinished comes on Return and again when the focus leaves, so unchanged
                // text must not be reported a second time.
                if (combo->currentText().toStdString() == c->Text())
                    return;
                c->Text(combo->currentText().toStdString());
                hooks_.notify(*c, kCNotifySelChange, 0);
            });
        widget = labelled(parent, control, combo, 70);
        break;
    }
    case xtpControlEdit: {
        auto* field = new QWidget(parent);
        auto* layout = new QHBoxLayout(field);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* edit = new QLineEdit(field);
        edit->setObjectName("RibbonEdit");
        layout->addWidget(edit, 1);
        QObject::connect(edit, &QLineEdit::editingFinished, this, [this, edit, c] {
            if (edit->text().toStdString() == c->Text())
                return;
            c->Text(edit->text().toStdString());
            hooks_.notify(*c, kENotifyChange, 0);
        });
        if (control.ShowSpinButtons())
            for (int step : { 1, -1 }) {
                auto* spin = new QToolButton(field);
                spin->setText(step > 0 ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"));
                spin->setAccessibleName(step > 0 ? QStringLiteral("+1") : QStringLiteral("-1"));
                spin->setAutoRaise(true);
                spin->setFixedWidth(12);
                layout->addWidget(spin);
                QObject::connect(spin, &QToolButton::clicked, this, [this, edit, c, step] {
                    bool ok = false;
                    // Counts from the text in the field, even if it is not yet stored in the
                    // control. "7" becomes "8" or "6"; text that is no whole number counts as 0
                    // and becomes "1" or "-1".
                    const int value = edit->text().toInt(&ok);
                    c->Text(std::to_string((ok ? value : 0) + step));
                    edit->setText(q(c->Text()));
                    hooks_.notify(*c, kENotifyChange, 0);
                });
            }
        // The call at the end tags just the outer row, and it is the edit inside that takes the
        // focus.
        tagWith(*edit, control);
        widget = labelled(parent, control, field, 50);
        break;
    }
    case xtpControlScrollBar: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        // valueChanged also follows changes made by code, so sync has to block the slider's
        // signals to avoid reporting its own update.
        QObject::connect(slider, &QSlider::valueChanged, this, [this, c](int value) {
            c->Pos(value);
            hooks_.notify(*c, kSbNotifyScroll, value);
        });
        tagWith(*slider, control);
        widget = labelled(parent, control, slider, 80);
        break;
    }
    case xtpControlGallery: {
        QWidget* gallery = makeGallery(parent, control, false, hooks_.execute);
        auto* box = new QWidget(parent);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(gallery, 1);
        if (control.DropDownBar()) {
            auto* more = new QToolButton(box);
            more->setText(QStringLiteral("\u25BE"));
            more->setAccessibleName(q(control.Caption()));
            more->setAutoRaise(true);
            more->setFixedWidth(14);
            more->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            layout->addWidget(more);
            QObject::connect(
                more, &QToolButton::clicked, this, [this, more, c] { hooks_.dropDown(*c, *more); });
        }
        // Without a width of its own, the gallery is six cells wide plus 24 for frame, scroll bar
        // and drop-down button: cells of 32 give 216.
        const int itemWidth = control.Items() ? control.Items()->ItemWidth() : 32;
        box->setFixedSize(control.Width() > 0 ? control.Width() : itemWidth * 6 + 24,
            control.Height() > 0 ? control.Height() : kDefaultGalleryHeight);
        widget = box;
        break;
    }
    default: {
        auto* button = new QToolButton(parent);
        button->setAutoRaise(true);
        button->setText(q(control.Caption()));
        if (icon)
            button->setIcon(*icon);
        // Only a plain button with no style or size of its own is large, with its text under a 32
        // pixel icon; it fills the height of the group.
        const bool large = control.Type() == xtpControlButton && control.Style() == xtpButtonAutomatic
            && control.Width() == 0 && control.Height() == 0;
        if (large) {
            button->setIconSize(QSize(32, 32));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setMinimumHeight(kGroupContent - 2);
            button->setMinimumWidth(48);
        } else {
            button->setIconSize(QSize(16, 16));
            // Text is dropped only when there is an icon to show in its place, so a button in icon
            // style without a picture still shows its caption.
            const bool iconOnly = control.Style() == xtpButtonIcon || control.Caption().empty();
            button->setToolButtonStyle(icon && iconOnly ? Qt::ToolButtonIconOnly
                    : icon                              ? Qt::ToolButtonTextBesideIcon
                                                        : Qt::ToolButtonTextOnly);
            if (control.Width() > 0)
                button->setFixedWidth(control.Width());
            button->setFixedHeight(control.Height() > 0 ? control.Height() : kRowHeight);
            // The icon leaves 8 pixels of the given height free and stops at 32: a height of 30
            // gives 22, a height of 48 gives 32.
            if (control.Height() > 0)
                button->setIconSize(
                    QSize(std::min(32, control.Height() - 8), std::min(32, control.Height() - 8)));
        }
        // These buttons carry no QMenu; the click asks the hook to open the control's bar. A
        // colour button shows its icon alone, which sync paints with the current colour.
        if (control.Type() == xtpControlPopupColor || control.Type() == xtpControlPopup) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setText(button->text() + QStringLiteral(" \u25BE"));
            if (control.Type() == xtpControlPopupColor)
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            QObject::connect(
                button, &QToolButton::clicked, this, [this, button, c] { hooks_.dropDown(*c, *button); });
        } else {
            QObject::connect(button, &QToolButton::clicked, this, [this, c] { hooks_.execute(*c); });
        }
        widget = button;
        break;
    }
    }
    tagWith(*widget, control);
    return widget;
}

// Copies state from the controls to the widgets only. Signals are blocked where setting a value
// would set off a handler, so calling it from within a hook reports nothing back.
void RibbonTabsView::sync()
{
    for (size_t i = 0; i < shownTabs_.size(); ++i)
        if (shownTabs_[i]->Selected() && tabs_->currentIndex() != static_cast<int>(i)) {
            const QSignalBlocker block(tabs_);
            tabs_->setCurrentIndex(static_cast<int>(i));
            // The blocked signal would have switched the page, so it is done by hand here.
            pages_->setCurrentIndex(static_cast<int>(i));
        }
    // A minimized bar keeps its tab strip and hides just the pages.
    pages_->setVisible(!bar_.Minimized());
    for (auto& [control, widget] : widgets_) {
        widget->setEnabled(control->Enabled());
        switch (control->Type()) {
        case xtpControlCheckBox: {
            auto* box = static_cast<QCheckBox*>(widget);
            const QSignalBlocker block(box);
            box->setChecked(control->Checked());
            break;
        }
        case xtpControlComboBox:
            if (auto* combo = widget->findChild<QComboBox*>()) {
                const QSignalBlocker block(combo);
                // Finds the row whose list position is the chosen one. A negative ListIndex
                // matches no row and leaves -1, no selection.
                int index = -1;
                for (int32_t i = 0; i < control->ListCount() && index < 0; ++i)
                    if (control->ListIndex() >= 0 && control->ListPosition(i) == control->ListIndex())
                        index = i;
                combo->setCurrentIndex(index);
                if (combo->isEditable())
                    combo->setEditText(q(control->Text()));
            }
            break;
        case xtpControlEdit:
            // A field with the focus is left alone, or half-typed input would be overwritten.
            if (auto* edit = widget->findChild<QLineEdit*>(); edit && !edit->hasFocus()) {
                const QSignalBlocker block(edit);
                edit->setText(q(control->Text()));
            }
            break;
        case xtpControlScrollBar:
            if (auto* slider = widget->findChild<QSlider*>()) {
                const QSignalBlocker block(slider);
                // The range goes first, because the slider clamps its value to the range it has at
                // that moment.
                slider->setRange(control->Min(), control->Max());
                slider->setValue(control->Pos());
            }
            break;
        case xtpControlPopupColor:
            paintColorBar(*static_cast<QToolButton*>(widget), hooks_.iconOf(*control), control->Color());
            break;
        case xtpControlButton:
            // Checkable only while checked, so a click on an unchecked button does not make Qt
            // show it as checked. The order matters too: setChecked has no effect on a button that
            // is not checkable.
            static_cast<QToolButton*>(widget)->setCheckable(control->Checked());
            static_cast<QToolButton*>(widget)->setChecked(control->Checked());
            break;
        default:
            break;
        }
    }
}

} // namespace platform::ribbon
