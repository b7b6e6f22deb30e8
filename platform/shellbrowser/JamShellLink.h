#pragma once

#include "platform/forms/Control.h"

#include <string>

namespace platform::shellbrowser {

class JamShellList;
class JamShellTree;

// Couples a folder tree and a file list handed to it (their ShellLink):
// the list shows the folder selected in the tree. A windowless control.
class JamShellLink : public forms::Control {
public:
    explicit JamShellLink(const forms::ControlPlace& place);
    ~JamShellLink() override;
    std::string TypeName() const override { return "JamShellLink"; }

    // Platform only: the controls that took the link, or left it.
    void attachTree(JamShellTree* tree);
    void attachList(JamShellList* list);
    void detach(const void* control);
    // The tree selected a folder.
    void folderSelected(const std::string& folder) const;

private:
    JamShellTree* tree_ = nullptr;
    JamShellList* list_ = nullptr;
};

} // namespace platform::shellbrowser
