/*
 * Loads one icon resource in the system's big and small sizes and sends each to the window and,
 * with alsoOwner, to its top owner and the application.
 */
#include "app/foundation/ModSetIcon.h"

#include "platform/ui/Messages.h"
#include "platform/ui/WindowIcons.h"

namespace {

// Climbs from owner to owner until a window has none or ownWindow does not find it; an unowned
// window is its own top.
platform::ui::Hwnd topOwner(platform::ui::Hwnd hwnd)
{
    // A guard against an owner cycle, which a window table never has.
    for (int depth = 0; depth < 64; ++depth) {
        const auto own = platform::ui::ownWindow(hwnd);
        if (!own || !own->owner)
            break;
        hwnd = own->owner;
    }
    return hwnd;
}

void sendIcon(platform::ui::Hwnd hWnd, platform::ui::Hwnd owner, int kind, platform::gdi::HICON icon)
{
    using namespace platform::ui;
    // Owner 0 means the window alone. When the window is its own top, the application's icon is
    // still set, but the message goes out just once.
    if (owner) {
        SetApplicationIcon(kind, icon);
        if (owner != hWnd)
            SendMessage(owner, WM_SETICON, static_cast<WPARAM>(kind), static_cast<LPARAM>(icon));
    }
    SendMessage(hWnd, WM_SETICON, static_cast<WPARAM>(kind), static_cast<LPARAM>(icon));
}

} // namespace

void SetWindowIcons(platform::ui::Hwnd hWnd, std::string_view iconResource, bool alsoOwner)
{
    using namespace platform::ui;
    const Hwnd owner = alsoOwner ? topOwner(hWnd) : 0;
    const auto big
        = LoadImage(iconResource, IMAGE_ICON, GetIconMetric(SM_CXICON), GetIconMetric(SM_CYICON), LR_SHARED);
    sendIcon(hWnd, owner, ICON_BIG, big);
    const auto small = LoadImage(
        iconResource, IMAGE_ICON, GetIconMetric(SM_CXSMICON), GetIconMetric(SM_CYSMICON), LR_SHARED);
    sendIcon(hWnd, owner, ICON_SMALL, small);
}
