#pragma once

#include "app/delivery/UpdateDownload.h"

#include <string>
#include <vector>

// Until the program can download, the download is only recorded and never
// finishes.
class RecordedDownload : public UpdateDownload {
public:
    struct Call {
        std::string address;
        std::string localFile;
        bool operator==(const Call&) const = default;
    };
    void DoDownload(const std::string& address, const std::string& localFile, int32_t&) override
    {
        calls.push_back({ address, localFile });
    }
    std::vector<Call> calls;
};
