// An update description of any bytes, read for the version its first line
// names: a version exactly when that line has three parts, none negative.
#include "app/delivery/UpdateSources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<UpdateSources::Version> version = UpdateSources::VersionOfDescription(text);
    const std::string_view line = text.substr(0, text.find("\r\n"));
    if (version.has_value() != (std::count(line.begin(), line.end(), '.') >= 2))
        std::abort();
    if (version && (version->Major < 0 || version->Minor < 0 || version->Revision < 0))
        std::abort();
    return 0;
}
