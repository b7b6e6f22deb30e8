#pragma once

#include "platform/forms/Control.h"

namespace platform::shellbrowser {

class JamShellLink;

// What the folder tree and the file list share: their colours by name, as
// the colour scheme sets them, and the link that couples them.
class ShellControl : public forms::Control {
public:
    ~ShellControl() override;
    const forms::PropertyTable& properties() const override;

    // OLE colours of the text and the background.
    uint32_t FontColor() const { return foreColor(); }
    void FontColor(uint32_t color) { setForeColor(color); }
    uint32_t Color() const { return backColor(); }
    void Color(uint32_t color) { setBackColor(color); }
    JamShellLink* ShellLink() const { return link_; }
    // Leaves the link held before; null links to nothing.
    void ShellLink(JamShellLink* link);

protected:
    explicit ShellControl(const forms::ControlPlace& place);
    virtual void linked(JamShellLink& link) = 0;
    JamShellLink* link() const { return link_; }

private:
    JamShellLink* link_ = nullptr;
};

} // namespace platform::shellbrowser
