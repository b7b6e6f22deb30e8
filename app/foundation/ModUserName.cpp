#include "app/foundation/ModUserName.h"

#include "platform/shell/UserAccount.h"

namespace ModUserName {

std::string GetWindowsUserName()
{
    return platform::shell::accountName();
}

} // namespace ModUserName
