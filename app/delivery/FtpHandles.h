#pragma once

#include "platform/net/FtpSession.h"

#include <memory>
#include <optional>
#include <string>

// The FTP control's process-wide handles, shared by every instance: so the
// program has at most one FTP connection at a time.
struct FtpHandles {
    // The Internet handle: the agent name of the last Connect; none when closed.
    std::optional<std::string> Internet;
    // The connection every remote operation of every instance uses.
    std::unique_ptr<platform::net::FtpSession> Connection;
    // How long each call waits for the server, in milliseconds.
    int TimeoutMs = 60000;
};
