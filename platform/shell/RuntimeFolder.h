#pragma once

#include <string>

namespace platform::shell {

// $XDG_RUNTIME_DIR when it is an absolute path to a folder; "" otherwise.
std::string runtimeFolder();

// The user's private folder in the temporary folder ($TMPDIR, else /tmp),
// named after the user id and made with mode 0700 when it is missing. Used
// only when it is a folder itself (no link) that the user owns, closed to
// everyone else; "" when it is not.
std::string privateTemporaryFolder();

} // namespace platform::shell
