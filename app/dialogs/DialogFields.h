#pragma once

#include "platform/core/Convert.h"
#include "platform/core/Variant.h"

#include <string>

// The folder a dialog writes into a profile: ended by one "/" whether it was
// picked or typed ("/" itself stays "/"). The capture run joins the folder
// and the file name as they stand.
inline std::string FolderWithSlash(std::string folder)
{
    if (!folder.ends_with('/'))
        folder += '/';
    return folder;
}

namespace field_shown {

// A profile's output folder in a text box: shown as it is, stored with its
// one trailing "/"; an empty text keeps the folder the profile has.
struct FolderText {
    static platform::core::Variant toControl(const platform::core::Variant& value) { return value; }
    static bool keeps(const platform::core::Variant& shown) { return platform::core::CStr(shown).empty(); }
    static platform::core::Variant toField(const platform::core::Variant& shown)
    {
        return platform::core::Variant(FolderWithSlash(platform::core::CStr(shown)));
    }
};

} // namespace field_shown
