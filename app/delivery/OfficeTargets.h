#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The office programs and the mind-map program a capture is sent to.
class OfficeTargets {
public:
    virtual ~OfficeTargets() = default;
    virtual void SendToExcel(const std::string& path) = 0;
    // mode 1 to 5 as the insert dialog offers them; another inserts nothing.
    virtual void SendToMindManager(int16_t mode, const std::string& path) = 0;
    virtual void SendToWord(const std::string& path, const std::string& captionText,
        const std::string& fontName, int16_t fontSize, int32_t colour)
        = 0;
    virtual void SendToPowerPoint(const platform::ole::Picture& picture) = 0;
};
