/*
 * Carries the folder selected in a tree over to a list: folderSelected passes on a new selection,
 * and attaching either side hands over one that already exists, so the two may be attached in any
 * order. Either pointer may be null, and the link then does nothing for that side.
 */
#include "platform/shellbrowser/JamShellLink.h"

#include "platform/shellbrowser/JamShellList.h"
#include "platform/shellbrowser/JamShellTree.h"

namespace platform::shellbrowser {

JamShellLink::JamShellLink(const forms::ControlPlace& place)
    : forms::Control(place)
{
    attach(nullptr, false);
}

JamShellLink::~JamShellLink()
{
    if (tree_)
        tree_->ShellLink(nullptr);
    if (list_)
        list_->ShellLink(nullptr);
}

void JamShellLink::attachTree(JamShellTree* tree)
{
    // One tree at a time: the former one lets go of the link before its pointer is overwritten.
    if (tree_ && tree_ != tree)
        tree_->ShellLink(nullptr);
    tree_ = tree;
    if (tree_ && list_ && !tree_->SelectedFolder().empty())
        list_->Path(tree_->SelectedFolder());
}

void JamShellLink::attachList(JamShellList* list)
{
    if (list_ && list_ != list)
        list_->ShellLink(nullptr);
    list_ = list;
    if (tree_ && list_ && !tree_->SelectedFolder().empty())
        list_->Path(tree_->SelectedFolder());
}

void JamShellLink::detach(const void* control)
{
    if (control == tree_)
        tree_ = nullptr;
    if (control == list_)
        list_ = nullptr;
}

void JamShellLink::folderSelected(const std::string& folder) const
{
    if (list_)
        list_->Path(folder);
}

} // namespace platform::shellbrowser
