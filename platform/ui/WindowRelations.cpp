#include "platform/ui/WindowRelations.h"

#include "platform/ui/internal/WindowTable.h"

#include <QWidget>

namespace platform::ui {

Hwnd FindWindowEx(Hwnd parent, Hwnd childAfter, std::string_view className, std::string_view title)
{
    bool past = childAfter == 0;
    std::vector<Hwnd> children = ownChildWindows(parent);
    // ownChildWindows lists the top first; the system searches in Z order
    // from the top as well.
    for (Hwnd child : children) {
        if (!past) {
            past = child == childAfter;
            continue;
        }
        const auto own = ownWindow(child);
        if (own && own->className == className && ownWindowText(child) == title)
            return child;
    }
    return 0;
}

} // namespace platform::ui
