// Each input is a server's login prompt as the mail client decodes it; the
// same bytes encoded as a login answer must decode to themselves.
#include "app/delivery/MailEncoding.h"
#include "platform/core/Cp1252.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    MailEncoding::DecodeBase64String(bytes);
    const std::string text = platform::core::fromAnsi(bytes);
    std::string answer = MailEncoding::EncodeBase64Line(text);
    if (!answer.empty())
        answer.resize(answer.size() - 2);
    if (answer.find('\n') != std::string::npos || MailEncoding::DecodeBase64String(answer) != text)
        std::abort();
    return 0;
}
