#pragma once

#include <array>
#include <string>
#include <string_view>

// Window classes of popup menus: the system's own menus and the menu windows
// of common toolkits.
namespace PopupMenuClasses {

// Menus whose frame starts 3 pixels before their device context's origin.
inline bool isInset(std::string_view className)
{
    return className == "#32768" || className.starts_with("TTBXPopupWindow");
}

// Menus drawn from their device context's origin.
inline bool isFlat(std::string_view className)
{
    constexpr std::array<std::string_view, 4> names { "MozillaDropShadowWindowClass", "MsoCommandBarPopup",
        "TdxBarSubMenuControl", "TbsSkinPopupWindow" };
    for (std::string_view name : names)
        if (className == name)
            return true;
    return false;
}

} // namespace PopupMenuClasses
