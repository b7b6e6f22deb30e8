/*
 * Keeps Node objects in step with the items of a QTreeWidget. nodes_ owns the nodes; the roots,
 * children, keys and parents are plain pointers into it, and an item carries its node's address in
 * Qt::UserRole so that the signal handlers can find it. A selection by the user or through
 * SelectedItem() runs through the currentItemChanged handler, which updates selected_, swaps the
 * icons and raises NodeClick only for the user's.
 */
#include "platform/forms/TreeView.h"

#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/PictureIcon.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>

namespace platform::forms {

namespace {

bool caseBlindLess(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
}

} // namespace

std::string Node::FullPath() const
{
    std::string path = text_;
    // Climbs from the node and prepends: for C under B under A with separator "\", path goes from
    // C to B\C to A\B\C.
    for (const Node* p = parent_; p; p = p->parent_)
        path = p->text_ + tree_->PathSeparator() + path;
    return path;
}

TreeView::TreeView(const ControlPlace& place)
    : Control(place)
{
    auto* view = new QTreeWidget(place.container->childArea());
    view->setHeaderHidden(true);
    view->setColumnCount(1);
    attach(view, true);
    setOwnClicks(true);
    setPixelGeometry(0, 0, 121, 97);
    QObject::connect(view, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        // The node left behind is kept so that showSelected() can give it back its normal icon.
        Node* before = selected_;
        selected_ = item ? static_cast<Node*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
        showSelected(before);
        if (byCode_ || !selected_)
            return;
        // A press selects before it clicks: that click raises nothing more.
        raisedByPress_ = QApplication::mouseButtons() != Qt::NoButton ? selected_ : nullptr;
        NodeClick(*selected_);
    });
    QObject::connect(view, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
        Node* node = static_cast<Node*>(item->data(0, Qt::UserRole).value<void*>());
        // The mark is used up by one click. The press that selects a node raises NodeClick and its
        // click is swallowed; a later click on the same node finds no mark and raises again.
        if (std::exchange(raisedByPress_, nullptr) == node || !node)
            return;
        NodeClick(*node);
    });
}

const PropertyTable& TreeView::properties() const
{
    using P = PropertyRows<TreeView>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("Sorted", &TreeView::Sorted, &TreeView::Sorted),
            P::value("PathSeparator", &TreeView::PathSeparator, &TreeView::PathSeparator),
        });
    return table;
}

QTreeWidget* TreeView::tree() const
{
    return static_cast<QTreeWidget*>(widget());
}

QIcon TreeView::icon(int32_t image) const
{
    // An image of 0 or less, or a tree without a list, gives an empty icon and raises nothing.
    return image > 0 && images_ ? pictureIcon(images_->Picture(image)) : QIcon();
}

Node& TreeView::AddNode(const std::string& relative, int16_t relationship, const std::string& key,
    const std::string& text, int32_t image, int32_t selectedImage)
{
    if (relationship < tvwFirst || relationship > tvwChild)
        core::raise(380, Name());
    Node* rel = relative.empty() ? nullptr : &NodeByKey(relative);
    if (!key.empty() && keys_.count(key))
        core::raise(35602, Name(), "Key is not unique in collection");
    const QIcon normal = icon(image);
    icon(selectedImage); // an image outside the list fails before the node is made
    auto owned = std::make_unique<Node>();
    Node& node = *owned;
    node.tree_ = this;
    node.key_ = key;
    node.text_ = text;
    node.image_ = image;
    node.selectedImage_ = selectedImage;
    // Without a relative the node goes to the end of the roots, whatever the relationship.
    std::vector<Node*>* siblings = &roots_;
    size_t at = roots_.size();
    if (rel && relationship == tvwChild) {
        node.parent_ = rel;
        siblings = &rel->children_;
        at = siblings->size();
    } else if (rel) {
        node.parent_ = rel->parent_;
        siblings = rel->parent_ ? &rel->parent_->children_ : &roots_;
        const auto pos
            = static_cast<size_t>(std::find(siblings->begin(), siblings->end(), rel) - siblings->begin());
        // With siblings A, B, C and B as the relative, pos is 1: first gives 0, previous 1, next 2
        // and last 3.
        at = relationship == tvwFirst     ? 0
            : relationship == tvwPrevious ? pos
            : relationship == tvwNext     ? pos + 1
                                          : siblings->size();
    }
    // Sorting overrides the relationship, but for roots only. A new root goes behind those with an
    // equal text: "b" added to A, B, c lands at 2. The search needs roots_ in order already, which
    // Sorted() sets up and this insertion keeps.
    if (sorted_ && siblings == &roots_)
        at = static_cast<size_t>(
            std::upper_bound(roots_.begin(), roots_.end(), text,
                [](const std::string& t, const Node* n) { return caseBlindLess(t, n->text_); })
            - roots_.begin());
    nodes_.push_back(std::move(owned));
    if (!key.empty())
        keys_[key] = &node;
    if (QTreeWidget* t = tree()) {
        node.item_ = new QTreeWidgetItem();
        node.item_->setText(0, QString::fromStdString(text));
        node.item_->setIcon(0, normal);
        node.item_->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&node)));
        // Blocked signals keep the insertion from passing for a selection.
        const QSignalBlocker quiet(t);
        if (node.parent_ && node.parent_->item_)
            node.parent_->item_->insertChild(static_cast<int>(at), node.item_);
        else
            t->insertTopLevelItem(static_cast<int>(at), node.item_);
    }
    // The same index serves the widget and this list, so both must keep the same order.
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(at), &node);
    return node;
}

void TreeView::ClearNodes()
{
    // The items go first because they hold node addresses. With the signals blocked the selection
    // handler does not run, so selected_ is reset by hand. The nodes go last, and references from
    // AddNode() end with them.
    if (QTreeWidget* t = tree()) {
        const QSignalBlocker quiet(t);
        t->clear();
    }
    selected_ = raisedByPress_ = nullptr;
    keys_.clear();
    roots_.clear();
    nodes_.clear();
}

Node& TreeView::NodeByKey(const std::string& key) const
{
    const auto it = keys_.find(key);
    if (it == keys_.end())
        core::raise(35601, Name(), "Element not found");
    return *it->second;
}

void TreeView::Sorted(bool value)
{
    sorted_ = value;
    if (!value)
        return;
    // Roots with equal texts keep their order. Turning sorting off leaves the present order as it
    // is.
    std::stable_sort(roots_.begin(), roots_.end(),
        [](const Node* a, const Node* b) { return caseBlindLess(a->text_, b->text_); });
    if (QTreeWidget* t = tree()) {
        const QSignalBlocker quiet(t);
        // Items before i are in place already, so each pass takes its item from i or further down.
        for (int i = 0; i < static_cast<int>(roots_.size()); ++i) {
            QTreeWidgetItem* item = roots_[static_cast<size_t>(i)]->item_;
            t->takeTopLevelItem(t->indexOfTopLevelItem(item));
            t->insertTopLevelItem(i, item);
        }
        // Taking items out can move the widget's current item, so it is set back, still without a
        // signal.
        if (selected_)
            t->setCurrentItem(selected_->item_);
    }
}

void TreeView::SelectedItem(Node* node)
{
    if (node && node->tree_ != this)
        core::raise(380, Name());
    // Unlike a signal blocker, this lets the handler update selected_ and the icons while it holds
    // back NodeClick.
    byCode_ = true;
    if (QTreeWidget* t = tree())
        t->setCurrentItem(node ? node->item_ : nullptr);
    byCode_ = false;
}

void TreeView::showSelected(Node* before)
{
    if (before && before->item_)
        before->item_->setIcon(0, icon(before->image_));
    if (selected_ && selected_->item_ && selected_->selectedImage_ > 0)
        selected_->item_->setIcon(0, icon(selected_->selectedImage_));
}

void TreeView::retire()
{
    // Emptied first, so a selection change while the base retires reaches no handler.
    NodeClick = nullptr;
    Control::retire();
}

} // namespace platform::forms
