#include "platform/ole/GdiplusShutdownPatch.h"

#include "platform/ui/Messages.h"
#include "platform/ui/WindowRelations.h"

namespace platform::ole {

bool ShutdownGdiplusAfter(ui::Hwnd topLevelWindow, gdiplus::GdiplusToken token)
{
    const ui::Hwnd patch
        = ui::CreateWindowEx(0, "Static", "GDI+Safe Patch", ui::WS_CHILD, 0, 0, 0, 0, topLevelWindow);
    if (!patch)
        return false;
    // After the window's own handling of its end, and outside it: a thread
    // timer does the shutdown.
    ui::HookMessage(patch, ui::WM_DESTROY, ui::HookTime::After,
        [token](bool, bool&, ui::LRESULT&, ui::Hwnd, uint32_t, ui::WPARAM, ui::LPARAM) {
            ui::SetTimer(0, 0, 50, [token](ui::Hwnd, uint32_t, uintptr_t id, uint32_t) {
                ui::KillTimer(0, id);
                gdiplus::GdiplusShutdown(token);
            });
        });
    return true;
}

} // namespace platform::ole
