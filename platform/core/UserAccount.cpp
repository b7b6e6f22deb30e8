/*
 * Looks up the effective user's account entry and picks one field of it by member pointer; the
 * home folder asks the environment first.
 */
#include "platform/core/UserAccount.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform::core {

namespace {

// One text field of the effective user's entry in the account database.
std::string accountField(char* passwd::*field)
{
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 4096);
    passwd entry {};
    passwd* found = nullptr;
    int rc;
    // ERANGE means the buffer was too small, so it doubles until the entry fits or it reaches 1
    // MiB.
    while ((rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
        && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // A user without an entry gives rc 0 and a null found.
    if (rc != 0 || !found || !(entry.*field))
        return {};
    return entry.*field;
}

} // namespace

std::string accountName()
{
    return accountField(&passwd::pw_name);
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home)
        return home;
    return accountField(&passwd::pw_dir);
}

} // namespace platform::core
