#pragma once

#include "platform/forms/Event.h"
#include "platform/shellbrowser/ShellControl.h"

#include <string>
#include <vector>

namespace platform::shellbrowser {

class FolderTreeModel;
class JamShellLink;

// The shell folder tree: the folders under home and root (or under the
// folder it is rooted at), read as they are opened. Selecting a folder, by
// a click or by SelectedFolder, raises OnChange and moves a linked list
// there. Files dropped on a folder move there (Ctrl: are copied), after
// OnBeforeShellDrop.
class JamShellTree : public ShellControl {
public:
    explicit JamShellTree(const forms::ControlPlace& place);
    std::string TypeName() const override { return "JamShellTree"; }
    const forms::PropertyTable& properties() const override;

    // The selected folder's path, "" without one. Setting a folder opens the
    // tree down to it; a folder the tree does not hold changes nothing.
    const std::string& SelectedFolder() const { return selected_; }
    void SelectedFolder(std::string folder);
    // The one top folder; "" shows home and root.
    const std::string& RootedAtFileSystemFolder() const { return rootedAt_; }
    void RootedAtFileSystemFolder(std::string folder);
    bool UseSystemFont() const { return systemFont_; }
    void UseSystemFont(bool value);

    forms::Event<> OnChange;
    forms::Event<> OnClick;
    forms::Event<> OnBeforeShellDrop;

    // Moves (or copies) files into a folder as a drop on it does.
    void dropFiles(const std::vector<std::string>& files, const std::string& folder, bool copy);
    // The folders shown at the top, in order.
    std::vector<std::string> topFolders() const;
    void retire() override;

protected:
    void linked(JamShellLink& link) override;

private:
    void chosen(const std::string& folder);

    FolderTreeModel* model_ = nullptr;
    std::string selected_;
    std::string rootedAt_;
    bool systemFont_ = false;
};

} // namespace platform::shellbrowser
