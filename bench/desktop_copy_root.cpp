// Copies the whole screen of $DISPLAY once into a 32-bit picture in memory,
// as a capture of the desktop does, and ends: the process that the desktop
// bench times against `xwd -root -silent`. Exit status 0 when the copy was
// made.
#include "platform/desktop/internal/X11Desktop.h"

#include <cstdio>
#include <memory>

int main()
{
    auto desktop = platform::desktop::openX11Desktop();
    if (!desktop) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const auto size = desktop->screenSize();
    // Uncleared, as a new bitmap's pixels are before a copy fills them.
    auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t(size.cx) * size.cy);
    return desktop->copyScreen({ 0, 0, size.cx, size.cy }, pixels.get(), std::size_t(size.cx) * 4) ? 0 : 1;
}
