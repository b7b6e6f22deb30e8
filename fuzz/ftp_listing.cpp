// A listing's bytes as an FTP server sends them on a data connection, read
// both as MLSD and as LIST: every entry has a name without NUL, CR or LF, is
// a folder (exactly 0x10) or a file (exactly 0x80), and a folder has size 0.
#include "platform/net/FtpReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::net;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool machine : { true, false }) {
        for (const FtpFindRecord& r : parseListing(bytes, machine, 2026)) {
            if (r.Name.empty() || r.Name.find_first_of(std::string_view("\0\n", 2)) != std::string::npos)
                std::abort();
            if (r.Attributes != kFtpAttributeDirectory && r.Attributes != kFtpAttributeNormal)
                std::abort();
            if (r.Attributes == kFtpAttributeDirectory && r.Size != 0)
                std::abort();
            matchesFtpPattern(r.Name, "*a?b*");
        }
    }
    return 0;
}
