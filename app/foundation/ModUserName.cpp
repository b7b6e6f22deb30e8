/*
 * Returns the account name supplied by the platform layer.
 */
#include "app/foundation/ModUserName.h"

#include "platform/core/UserAccount.h"

namespace ModUserName {

std::string GetWindowsUserName()
{
    return platform::core::accountName();
}

} // namespace ModUserName
