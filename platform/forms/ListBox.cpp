/*
 * Keeps the rows of a list control in a QListWidget, counted from 0 with -1 for no current row.
 * The row methods pass each change to the widget and do nothing while there is none. In the other
 * direction, a new current row reaches selectionChanged() through the widget's signal, whether the
 * user or setCurrentRow chose it.
 */
#include "platform/forms/ListBox.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"

#include <QListWidget>

namespace platform::forms {

ListBox::ListBox(const ControlPlace& place)
    : ListControl(place)
{
    auto* list = new QListWidget(place.container->childArea());
    attach(list, true);
    defineColors(0x80000005, 0x80000008);
    setPixelGeometry(0, 0, 121, 97);
    QObject::connect(list, &QListWidget::currentRowChanged, [this](int) { selectionChanged(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
        // The program may have set no handler.
        if (DblClick)
            DblClick();
    });
}

const PropertyTable& ListBox::properties() const
{
    using P = PropertyRows<ListBox>;
    static const PropertyTable table(withColors(ListControl::properties()),
        {
            P::readOnly("Text", &ListBox::Text),
        });
    return table;
}

QListWidget* ListBox::list() const
{
    return static_cast<QListWidget*>(widget());
}

std::string ListBox::Text() const
{
    return List(ListIndex());
}

bool ListBox::Selected(int16_t index) const
{
    // Must precede the access: item() gives null outside the rows, and it is used unchecked below.
    if (index < 0 || index >= ListCount())
        core::raise(381, Name(), "Invalid property array index");
    QListWidget* l = list();
    return l && l->item(index)->isSelected();
}

void ListBox::Selected(int16_t index, bool value)
{
    if (index < 0 || index >= ListCount())
        core::raise(381, Name(), "Invalid property array index");
    // Marks the row without making it the current one, so this does not set off currentRowChanged.
    if (QListWidget* l = list())
        l->item(index)->setSelected(value);
}

void ListBox::MultiSelect(int16_t value)
{
    if (value < 0 || value > 2)
        core::raise(380);
    multiSelect_ = value;
    // 0 allows one row, 1 toggles a row at each click, 2 extends the selection with Shift and
    // Ctrl.
    if (QListWidget* l = list())
        l->setSelectionMode(value == 0 ? QAbstractItemView::SingleSelection
                : value == 1           ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::ExtendedSelection);
}

void ListBox::insertRow(int row, const std::string& text)
{
    if (QListWidget* l = list()) {
        // Filling the list must not count as a selection. Only the list widget's own signals are
        // blocked, until the end of the block; its model still tells the view about the new row.
        const QSignalBlocker quiet(l);
        l->insertItem(row, QString::fromStdString(text));
    }
}

void ListBox::removeRow(int row)
{
    // takeItem hands the item to the caller, so it is deleted here; for a row that does not exist
    // it gives null, which delete ignores.
    if (QListWidget* l = list())
        delete l->takeItem(row);
}

void ListBox::clearRows()
{
    if (QListWidget* l = list()) {
        const QSignalBlocker quiet(l);
        l->clear();
    }
}

void ListBox::setRowText(int row, const std::string& text)
{
    // The row must exist, as item() gives null for others.
    if (QListWidget* l = list())
        l->item(row)->setText(QString::fromStdString(text));
}

int ListBox::currentRow() const
{
    QListWidget* l = list();
    return l ? l->currentRow() : -1;
}

void ListBox::setCurrentRow(int row)
{
    // Not blocked, so a selection by code is reported like the user's; setting the row that is
    // already current emits nothing.
    if (QListWidget* l = list())
        l->setCurrentRow(row);
}

} // namespace platform::forms
