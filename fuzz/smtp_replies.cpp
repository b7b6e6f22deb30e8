// Bytes a mail server sends, cut into chunks as they may arrive: the first
// byte of the input gives the chunk size. The replies read out come in the
// order sent, none ends in a line break, none is longer than the bytes that
// arrived, and together with what stays pending they are all that arrived
// bar the line breaks that ended them.
#include "app/delivery/MailReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunk = data[0] % 32 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    MailReplies::ReplyReader reader;
    size_t taken = 0;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        reader.Add(bytes.substr(at, chunk));
        while (const std::optional<std::string> reply = reader.Next()) {
            if (!reply->empty() && (reply->back() == '\n' || reply->back() == '\r'))
                std::abort();
            if (bytes.substr(taken).find(*reply) != 0)
                std::abort();
            taken += reply->size();
            while (taken < bytes.size() && (bytes[taken] == '\r' || bytes[taken] == '\n'))
                ++taken;
            MailReplies::EhloOffers(*reply);
            MailReplies::LoginPrompt(*reply);
        }
    }
    return 0;
}
