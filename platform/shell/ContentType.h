#pragma once

#include <string>

namespace platform::shell {

// The MIME type registered for a file extension given with its dot (".png"),
// from the shared MIME database; "" when the extension has none.
std::string contentTypeOfExtension(const std::string& extension);

} // namespace platform::shell
