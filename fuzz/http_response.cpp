// An HTTP response of any bytes (headers, chunked bodies), fed whole and
// again cut into pieces at the places the first byte chooses: both readings
// agree, and the body never holds more than the bytes that came.
#include "app/delivery/HttpResponseReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Reading {
    std::string body;
    bool failed;
    bool complete;
    int32_t status;
    int64_t length;
};

Reading read(std::string_view bytes, size_t step)
{
    HttpResponseReader reader;
    std::string body;
    for (size_t at = 0; at < bytes.size(); at += step)
        reader.Feed(bytes.substr(at, step), body);
    if (reader.Received() != static_cast<int64_t>(body.size()))
        std::abort();
    return { body, reader.Failed(), reader.CompleteAtClose(), reader.Status(), reader.ContentLength() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t step = data[0] % 17 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const Reading whole = read(bytes, bytes.size() + 1);
    const Reading pieces = read(bytes, step);
    if (whole.body != pieces.body || whole.failed != pieces.failed || whole.complete != pieces.complete
        || whole.status != pieces.status || whole.length != pieces.length)
        std::abort();
    if (whole.body.size() > bytes.size() || (whole.failed && whole.complete))
        std::abort();
    return 0;
}
