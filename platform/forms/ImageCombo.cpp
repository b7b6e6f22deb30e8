/*
 * Wraps a closed QComboBox, whose rows count from 0, as a list counted from 1 with 0 for no
 * selection. The texts are also kept here, so AddItem and Clear must change both lists together
 * for the numbers to agree. A changed row raises Click through the combo's signal, which is
 * blocked while items are added or cleared.
 */
#include "platform/forms/ImageCombo.h"

#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/PictureIcon.h"

#include <QComboBox>
#include <QKeyEvent>

namespace platform::forms {

namespace {

// A closed list combo searches its items by the letters typed.
class NoTypingCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Space is printable too and is dropped; arrows and other keys without printable text
        // still reach the combo.
        if (!event->text().isEmpty() && event->text().at(0).isPrint())
            return event->accept();
        QComboBox::keyPressEvent(event);
    }
};

} // namespace

ImageCombo::ImageCombo(const ControlPlace& place)
    : Control(place)
{
    auto* combo = new NoTypingCombo(place.container->childArea());
    combo->setEditable(false);
    attach(combo, true);
    setOwnClicks(true);
    setPixelGeometry(0, 0, 121, 22);
    // Clearing the selection raises Click as well; choosing the row that is already current does
    // not, as Qt then emits nothing.
    QObject::connect(combo, &QComboBox::currentIndexChanged, [this](int) { raiseClick(); });
}

const PropertyTable& ImageCombo::properties() const
{
    using P = PropertyRows<ImageCombo>;
    static const PropertyTable table(Control::properties(),
        {
            P::readOnly("Text", &ImageCombo::Text),
        });
    return table;
}

QComboBox* ImageCombo::box() const
{
    return static_cast<QComboBox*>(widget());
}

int32_t ImageCombo::AddItem(const std::string& text, int32_t image)
{
    // Comes before any change: if Picture() raises for a number outside the list, no item has been
    // added. Without an image list the number is ignored and the icon stays empty.
    const QIcon icon = image > 0 && images_ ? pictureIcon(images_->Picture(image)) : QIcon();
    texts_.push_back(text);
    if (QComboBox* b = box()) {
        // Qt selects the first item of an empty box by itself; neither that nor its undoing below
        // may raise Click.
        const QSignalBlocker quiet(b);
        b->addItem(icon, QString::fromStdString(text));
        // A first item is not selected by being added.
        if (b->count() == 1)
            b->setCurrentIndex(-1);
    }
    return Count();
}

void ImageCombo::Clear()
{
    texts_.clear();
    if (QComboBox* b = box()) {
        const QSignalBlocker quiet(b);
        b->clear();
    }
}

const std::string& ImageCombo::ItemText(int32_t index) const
{
    if (index < 1 || index > Count())
        core::raise(35600, Name(), "Index out of bounds");
    return texts_[static_cast<size_t>(index - 1)];
}

int32_t ImageCombo::SelectedIndex() const
{
    QComboBox* b = box();
    // Qt's -1 for no row becomes 0, and row 0 becomes item 1.
    return b ? b->currentIndex() + 1 : 0;
}

void ImageCombo::SelectedIndex(int32_t index)
{
    if (index < 0 || index > Count())
        core::raise(380);
    // Index 0 becomes -1, which clears the selection.
    if (QComboBox* b = box())
        b->setCurrentIndex(index - 1);
}

std::string ImageCombo::Text() const
{
    const int32_t index = SelectedIndex();
    return index > 0 ? ItemText(index) : std::string();
}

} // namespace platform::forms
