#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/Event.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform::forms {

class ImageList;

// Relationship of Nodes.Add to its relative node.
enum TreeRelationship : int16_t { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class TreeView;

// A node of a tree view; it lives as long as its tree.
class Node {
public:
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    int32_t Image() const { return image_; }
    int32_t SelectedImage() const { return selectedImage_; }
    Node* Parent() const { return parent_; }
    int32_t Children() const { return static_cast<int32_t>(children_.size()); }
    const std::vector<Node*>& childNodes() const { return children_; }
    // The texts from the root down, joined by the tree's PathSeparator.
    std::string FullPath() const;

private:
    friend class TreeView;
    TreeView* tree_ = nullptr;
    std::string key_, text_;
    int32_t image_ = 0, selectedImage_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    QTreeWidgetItem* item_ = nullptr;
};

// The common controls' tree view. Keys are unique over the tree and
// case-sensitive; a node without a key has none to find it by.
class TreeView : public Control {
public:
    explicit TreeView(const ControlPlace& place);
    std::string TypeName() const override { return "TreeView"; }
    const PropertyTable& properties() const override;

    // The list must outlive the control; 35600 for an image outside it.
    void ImageList(const forms::ImageList* list) { images_ = list; }
    // Nodes.Add: a root without a relative key; 35601 for a relative key
    // that names no node, 35602 for a key in use, 380 for a relationship
    // outside tvwFirst .. tvwChild.
    Node& AddNode(const std::string& relative, int16_t relationship, const std::string& key,
        const std::string& text, int32_t image = 0, int32_t selectedImage = 0);
    void ClearNodes();
    int32_t NodeCount() const { return static_cast<int32_t>(nodes_.size()); }
    // 35601 for a key that names no node.
    Node& NodeByKey(const std::string& key) const;
    const std::vector<Node*>& roots() const { return roots_; }

    // Roots in case-blind order of their texts.
    bool Sorted() const { return sorted_; }
    void Sorted(bool value);
    const std::string& PathSeparator() const { return pathSeparator_; }
    void PathSeparator(std::string value) { pathSeparator_ = std::move(value); }
    // Nothing before the user or the code selects a node.
    Node* SelectedItem() const { return selected_; }
    void SelectedItem(Node* node);

    // A node selected by the user: by a click, or by the keyboard.
    Event<Node&> NodeClick;
    void retire() override;

private:
    QTreeWidget* tree() const;
    void place(Node& node, std::vector<Node*>& siblings, size_t at);
    void showSelected(Node* before);
    QIcon icon(int32_t image) const;

    const forms::ImageList* images_ = nullptr;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<Node*> roots_;
    std::map<std::string, Node*> keys_;
    Node* selected_ = nullptr;
    Node* raisedByPress_ = nullptr;
    bool byCode_ = false;
    bool sorted_ = false;
    std::string pathSeparator_ = "\\";
};

} // namespace platform::forms
