/*
 * Derives the registry type from the kind of data the variant holds, looking into the content just
 * for strings.
 */
#include "app/foundation/clsRegSetting.h"

#include "platform/registry/Environment.h"
#include "platform/registry/Registry.h"

using namespace platform::core;
using namespace platform::registry;

int32_t clsRegSetting::RegDataType() const
{
    if (Setting_.holds<int16_t>() || Setting_.holds<int32_t>() || Setting_.holds<uint8_t>())
        return REG_DWORD;
    if (Setting_.holds<std::string>())
        return NeedsExpanding(Setting_.get<std::string>()) ? REG_EXPAND_SZ : REG_SZ;
    if (Setting_.holds<ByteArray>())
        return REG_BINARY;
    if (Setting_.holds<StringArray>())
        return REG_MULTI_SZ;
    // Data of other kinds, such as a Double, has no registry type here.
    return REG_NONE;
}

bool clsRegSetting::NeedsExpanding(std::string_view text)
{
    // Text from the first null character on is ignored; without one, find returns npos and the
    // whole text stays.
    text = text.substr(0, text.find('\0'));
    // A text counts as expandable if expansion changes it: "%TEMP%" with that variable set gives
    // REG_EXPAND_SZ, "100%" gives REG_SZ.
    return ExpandEnvironmentStrings(text) != text;
}
