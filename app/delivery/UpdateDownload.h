#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The update description's download, as the update check drives it: one
// HTTP GET into a local file, and Finished once the server has closed the
// connection.
class UpdateDownload {
public:
    virtual ~UpdateDownload() = default;
    // Deletes the local file and starts the download; result is not read
    // afterwards.
    virtual void DoDownload(const std::string& address, const std::string& localFile, int32_t& result) = 0;

    // Raised once, by the download; the handler must not destroy the object.
    std::function<void()> Finished;
};
