// A dropped text/uri-list of any bytes, read for its local files. Every path
// must be absolute, free of zero bytes, and come from the bytes given.
#include "platform/ui/DataObject.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const std::string& path :
        platform::ui::LocalFilesFromUriList(std::span<const uint8_t>(data, size))) {
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos || path.size() > size)
            std::abort();
    }
    return 0;
}
