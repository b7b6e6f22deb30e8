#pragma once

#include <string>

namespace platform::core {

// The account name of the effective user, from the account database; "" when
// the database has no entry for the user.
std::string accountName();

// The user's home folder: $HOME, else the account database's; "" when neither
// names one.
std::string homeFolder();

} // namespace platform::core
