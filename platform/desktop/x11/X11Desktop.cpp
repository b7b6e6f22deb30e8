#include "platform/desktop/internal/X11Desktop.h"

namespace platform::desktop {

std::unique_ptr<Backend> openX11Desktop()
{
    return nullptr;
}

} // namespace platform::desktop
