#include "app/foundation/ModWindowSize.h"

namespace {

// The program's one window-size limit.
struct WindowSizeLimit {
    // The hook that stands in for the replaced window procedure; 0 while no
    // window is limited.
    platform::ui::HookId OldWindowProc = 0;
    int32_t MinTrackWidth = 0;
    int32_t MinTrackHeight = 0;
    int32_t MaxTrackWidth = 0;
    int32_t MaxTrackHeight = 0;
};

WindowSizeLimit& sizeLimit()
{
    static WindowSizeLimit limit;
    return limit;
}

} // namespace

void LimitWindowSize(
    platform::forms::Form& form, int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    using namespace platform::ui;
    WindowSizeLimit& limit = sizeLimit();
    if (limit.OldWindowProc)
        UnlimitWindowSize(form);
    limit.MinTrackWidth = minWidth;
    limit.MinTrackHeight = minHeight;
    limit.MaxTrackWidth = maxWidth;
    limit.MaxTrackHeight = maxHeight;
    limit.OldWindowProc = HookMessage(form.hWnd(), WM_GETMINMAXINFO, HookTime::Before,
        [](bool, bool& handled, LRESULT& result, Hwnd hwnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) {
            result = MinMaxWindowProc(hwnd, uMsg, wParam, lParam);
            handled = true;
        });
}

void UnlimitWindowSize(platform::forms::Form&)
{
    // The hook belongs to the window that was limited, which need not be the
    // form given: unhooking it never leaves a stale limit on another window.
    WindowSizeLimit& limit = sizeLimit();
    if (!limit.OldWindowProc)
        return;
    platform::ui::UnhookMessage(limit.OldWindowProc);
    limit.OldWindowProc = 0;
}

platform::ui::LRESULT MinMaxWindowProc(
    platform::ui::Hwnd, uint32_t uMsg, platform::ui::WPARAM, platform::ui::LPARAM lParam)
{
    if (uMsg != platform::ui::WM_GETMINMAXINFO || lParam == 0)
        return 0;
    const WindowSizeLimit& limit = sizeLimit();
    auto* info = reinterpret_cast<platform::ui::MINMAXINFO*>(lParam);
    info->ptMinTrackSize = { limit.MinTrackWidth, limit.MinTrackHeight };
    info->ptMaxTrackSize = { limit.MaxTrackWidth, limit.MaxTrackHeight };
    return 0;
}
