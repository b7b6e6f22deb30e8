#pragma once

#include "app/delivery/UpdateDownload.h"

#include <string>
#include <vector>

// A download that is only recorded; the test raises its Finished.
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
