#pragma once

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/x11/X11WindowTree.h"

#include <optional>
#include <vector>

namespace platform::desktop::x11 {

// The monitors as RandR 1.5 lists them, else the active CRTCs of RandR 1.2,
// else the root as one; work areas leave out the struts of the docks that
// border each monitor. The first is primary when the server names none.
std::optional<std::vector<Monitor>> listMonitors(X11Connection& connection, X11WindowTree& tree);

// A dock's reserved edges (_NET_WM_STRUT_PARTIAL's twelve values, or
// _NET_WM_STRUT's four over whole edges) taken from each monitor it touches.
void subtractStrut(std::vector<Monitor>& monitors, const std::vector<long>& strut, SIZE root);

} // namespace platform::desktop::x11
