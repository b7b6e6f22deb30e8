#pragma once

#include "platform/ui/Window.h"

#include <string_view>

// Gives the window the big and small icon of the program's icon group (a
// name it does not hold removes the window's icons). With alsoOwner the top
// of the window's owner chain and the program itself (the task switcher's
// entry) get them too.
void SetWindowIcons(platform::ui::Hwnd hWnd, std::string_view iconResource, bool alsoOwner);
