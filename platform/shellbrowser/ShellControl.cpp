/*
 * Couples a control to at most one JamShellLink at a time and ends the coupling when the control
 * is destroyed.
 */
#include "platform/shellbrowser/ShellControl.h"

#include "platform/shellbrowser/JamShellLink.h"

namespace platform::shellbrowser {

ShellControl::ShellControl(const forms::ControlPlace& place)
    : forms::Control(place)
{
}

ShellControl::~ShellControl()
{
    ShellLink(nullptr);
}

const forms::PropertyTable& ShellControl::properties() const
{
    using P = forms::PropertyRows<ShellControl>;
    static const forms::PropertyTable table(Control::properties(),
        {
            P::value("FontColor", &ShellControl::FontColor, &ShellControl::FontColor),
            P::value("Color", &ShellControl::Color, &ShellControl::Color),
        });
    return table;
}

void ShellControl::ShellLink(JamShellLink* link)
{
    if (link == link_)
        return;
    JamShellLink* old = link_;
    // Stored before detach() runs, so ShellLink() already gives the new link by then.
    link_ = link;
    if (old)
        old->detach(this);
    // Null skips linked(), which is pure here, so the destructor's call does not reach it.
    if (link_)
        linked(*link_);
}

} // namespace platform::shellbrowser
