#pragma once

// The layer's table of windows: which widget a handle stands for, and what
// the program keeps with a window (styles, shape, hooks, timers). Inside the
// platform layer only.
#include "platform/ui/Messages.h"

#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace platform::ui {

// Registers a widget as a window. A top-level widget gets its native id
// (which makes its native window), a child our own. The entry ends when the
// widget is destroyed, after the window's WM_DESTROY hooks have run.
Hwnd registerWindow(QWidget* widget, std::string_view className);
QWidget* widgetOf(Hwnd hwnd);
// The handle of the widget, or of the nearest registered widget above it.
Hwnd hwndOf(const QWidget* widget);

// Runs the window's hooks of one message around its own handling.
// ownHandling runs between the two kinds and gives its result; it may be
// empty. Returns whether a Before hook handled the message.
bool dispatchMessage(Hwnd hwnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam,
    const std::function<LRESULT()>& ownHandling, LRESULT* result = nullptr);
bool hasHooks(Hwnd hwnd, uint32_t uMsg);

struct WindowWords {
    int32_t style = 0;
    int32_t exStyle = 0;
    std::string className;
};
WindowWords* wordsOf(Hwnd hwnd);
int32_t& classStyle(std::string_view className);

void setWindowShape(Hwnd hwnd, gdi::HRGN region);

} // namespace platform::ui
