/*
 * Puts a QComboBox behind the ListControl interface, whose row methods are overridden here to edit
 * the widget's items. The constructor's two signal handlers turn Qt's reports into Click and
 * Change. They share selectedRow_, the row last reported, which must follow the widget's index;
 * where signals are blocked, the code updates it by hand.
 */
#include "platform/forms/ComboBox.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"

#include <QComboBox>
#include <QLineEdit>

namespace platform::forms {

ComboBox::ComboBox(const ControlPlace& place)
    : ListControl(place)
{
    auto* combo = new QComboBox(place.container->childArea());
    // Matches the initial style_, vbComboDropdown.
    combo->setEditable(true);
    // Otherwise Enter in the edit field would add the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    attach(combo, true);
    defineColors(0x80000005, 0x80000008);
    setPixelGeometry(0, 0, 121, 21);
    QObject::connect(combo, &QComboBox::currentIndexChanged, [this](int row) {
        selectedRow_ = row;
        selectionChanged();
    });
    // Qt fills the edit part with a newly selected item before it reports
    // the new index; that fill is the selection's Click, not a Change.
    QObject::connect(combo, &QComboBox::editTextChanged, [this, combo](const QString&) {
        // Going from row 0 to row 2, the fill arrives with index 2 against selectedRow_ 0 and is
        // ignored; while typing, both are equal and Change runs.
        if (Change && combo->currentIndex() == selectedRow_)
            Change();
    });
}

const PropertyTable& ComboBox::properties() const
{
    using P = PropertyRows<ComboBox>;
    static const PropertyTable table(withColors(ListControl::properties()),
        {
            P::value("Text", &ComboBox::Text, &ComboBox::Text),
            P::value("Style", &ComboBox::Style, &ComboBox::Style),
            P::value("Locked", &ComboBox::Locked, &ComboBox::Locked),
        });
    return table;
}

QComboBox* ComboBox::box() const
{
    return static_cast<QComboBox*>(widget());
}

void ComboBox::Style(int16_t value)
{
    if (value < vbComboDropdown || value > vbComboDropdownList)
        core::raise(380);
    style_ = value;
    if (QComboBox* b = box()) {
        // Switching the edit field on or off must raise neither Click nor Change.
        const QSignalBlocker quiet(b);
        b->setEditable(value != vbComboDropdownList);
        if (b->isEditable()) {
            // setEditable gives the box a new line edit, so the read-only state has to be applied
            // again.
            b->setInsertPolicy(QComboBox::NoInsert);
            b->lineEdit()->setReadOnly(locked_);
        }
    }
}

std::string ComboBox::Text() const
{
    QComboBox* b = box();
    if (!b)
        return {};
    return (b->isEditable() ? b->currentText() : b->itemText(b->currentIndex())).toStdString();
}

void ComboBox::Text(const std::string& value)
{
    QComboBox* b = box();
    if (!b)
        return;
    const QString text = QString::fromStdString(value);
    if (b->isEditable()) {
        // Read before the index moves, since the selection overwrites the text. With "Red"
        // selected, setting "Blue" selects that row, whose fill raises no Change, so it is raised
        // by hand below. Setting "blue" finds the same row, as the match ignores case, but the
        // texts differ and setEditText raises Change.
        const QString before = b->currentText();
        const int row = b->findText(text, Qt::MatchFixedString);
        if (row >= 0 && row != b->currentIndex())
            b->setCurrentIndex(row);
        if (b->currentText() != text)
            b->setEditText(text);
        else if (before != text && Change)
            Change(); // the selection brought the text, but Text was set
        return;
    }
    const int row = b->findText(text, Qt::MatchFixedString);
    if (row < 0)
        core::raise(383, Name(), "'Text' property is read-only");
    b->setCurrentIndex(row);
}

void ComboBox::Locked(bool value)
{
    locked_ = value;
    if (QComboBox* b = box(); b && b->isEditable())
        b->lineEdit()->setReadOnly(value);
}

void ComboBox::insertRow(int row, const std::string& text)
{
    if (QComboBox* b = box()) {
        const QSignalBlocker quiet(b);
        // Saved because deselecting the first item clears what the user has typed.
        const QString edit = b->currentText();
        const bool editable = b->isEditable();
        b->insertItem(row, QString::fromStdString(text));
        // A first item is not selected by being added.
        if (b->count() == 1)
            b->setCurrentIndex(-1);
        if (editable)
            b->setEditText(b->currentIndex() < 0 ? edit : b->currentText());
        // Inserting above the selection shifts it, say from row 2 to 3, with signals blocked. A
        // stale 2 here would make the constructor's handler take typing for a selection and
        // suppress Change.
        selectedRow_ = b->currentIndex();
    }
}

void ComboBox::removeRow(int row)
{
    // Signals stay on, so a changed index reaches selectedRow_ through the constructor's handler.
    if (QComboBox* b = box())
        b->removeItem(row);
}

void ComboBox::clearRows()
{
    if (QComboBox* b = box()) {
        const QSignalBlocker quiet(b);
        b->clear();
        selectedRow_ = -1;
    }
}

void ComboBox::setRowText(int row, const std::string& text)
{
    if (QComboBox* b = box())
        b->setItemText(row, QString::fromStdString(text));
}

int ComboBox::currentRow() const
{
    QComboBox* b = box();
    return b ? b->currentIndex() : -1;
}

void ComboBox::setCurrentRow(int row)
{
    if (QComboBox* b = box()) {
        b->setCurrentIndex(row);
        // Deselecting empties the edit field as well, so Text then reads as an empty string.
        if (row < 0 && b->isEditable())
            b->setEditText({});
    }
}

void ComboBox::retire()
{
    // Cleared before the base class retires, so that a late text signal finds no handler to call.
    Change = nullptr;
    ListControl::retire();
}

} // namespace platform::forms
