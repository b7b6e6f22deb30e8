// What an FTP server sends on the control connection, read as the client
// reads it: whole replies taken one by one, each with a code from 100 to 599
// and text from the buffer, until a reply is incomplete or breaks the form;
// the reply's parts (passive ports, the quoted folder, features) read from it.
#include "platform/net/FtpReplies.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::net;
    std::string buffer(reinterpret_cast<const char*>(data), size);
    try {
        while (auto reply = takeFtpReply(buffer)) {
            if (reply->Code < 100 || reply->Code > 599 || reply->Text.size() > size)
                std::abort();
            const auto port = extendedPassivePort(reply->Text);
            if (port && *port == 0)
                std::abort();
            const auto passive = passivePort(reply->Text);
            if (passive && *passive == 0)
                std::abort();
            const auto folder = quotedPath(reply->Text);
            if (folder && folder->size() > reply->Text.size())
                std::abort();
            offersFeature(reply->Text, "AUTH TLS");
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
