/*
 * Records in one static handle which window holds the lock.
 */
#include "platform/ui/UpdateLock.h"

namespace platform::ui {

namespace {

Hwnd& lockHolder()
{
    static Hwnd holder = 0;
    return holder;
}

} // namespace

bool LockWindowUpdate(Hwnd hwnd)
{
    Hwnd& holder = lockHolder();
    if (hwnd == 0) {
        holder = 0;
        return true;
    }
    // A holder that no longer exists does not block others, and the present holder may ask again.
    if (holder != 0 && holder != hwnd && isOwnWindow(holder))
        return false;
    if (!isOwnWindow(hwnd))
        return false;
    holder = hwnd;
    return true;
}

} // namespace platform::ui
