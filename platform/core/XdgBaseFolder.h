#pragma once

#include <string>
#include <string_view>

namespace platform::core {

// The XDG base folders the program uses.
enum class XdgBase {
    Config, // $XDG_CONFIG_HOME, else ~/.config
    Data, // $XDG_DATA_HOME, else ~/.local/share
    Runtime, // $XDG_RUNTIME_DIR, no default
};

// A base folder by the base-directory rule: the variable's value when it is an
// absolute path (an unset, empty or relative value is ignored), else the
// default below home; "" when neither gives one. Without a trailing "/"
// (unless it is "/"). The folder need not exist.
std::string xdgBaseFolder(XdgBase base, const char* value, std::string_view home);

// The same for this process: the variable from the environment, the home
// folder from homeFolder().
std::string xdgBaseFolder(XdgBase base);

} // namespace platform::core
