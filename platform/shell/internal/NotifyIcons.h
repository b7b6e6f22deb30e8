#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

class QSystemTrayIcon;

namespace platform::shell {

// The tray icon that Shell_NotifyIcon added for (hwnd, id); null when there
// is none.
QSystemTrayIcon* trayIconOf(ui::Hwnd hwnd, uint32_t id);

} // namespace platform::shell
