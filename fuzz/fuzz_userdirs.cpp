// user-dirs.dirs texts: any bytes give a folder or nothing, never a crash.
#include "platform/shell/XdgFolders.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* home : { "/home/anna", "/", "" }) {
        if (auto dir = platform::shell::userDirFromConfig(text, "XDG_PICTURES_DIR", home))
            if (dir->empty())
                __builtin_trap(); // a folder found is never the empty path
    }
    return 0;
}
