// A DNS reply of any bytes, read by the MX lookup as the reply to a query
// for example.com. A reply that does not answer that query is dropped; one
// that does gives a sorted table of non-empty exchangers headed by the one
// returned, or ends with error 9, and nothing else.
#include "app/delivery/MailEncoding.h"
#include "app/delivery/ModMXQuery.h"

#include "platform/core/VbError.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ModMXQuery;
    // The identifier of the inputs' first two bytes, so that a mutation can
    // reach the parser without guessing it.
    const uint16_t id = size >= 2 ? static_cast<uint16_t>(data[0] << 8 | data[1]) : 0;
    const std::vector<uint8_t> query = MXQueryMessage(id, "example.com");
    if (!AnswersQuery(query, data, size))
        return 0;
    ReplyBuffer reply;
    reply.Received = std::min(size, ReplyCapacity);
    std::copy_n(data, reply.Received, reply.Bytes.begin());
    MXQueryState state;
    std::string best;
    try {
        best = ParseMXAnswers(state, reply, 12, reply.Bytes[6] << 8 | reply.Bytes[7]);
    } catch (const platform::core::VbError& e) {
        if (e.number() != platform::core::vbErrSubscript)
            std::abort();
        return 0;
    }
    if (state.MXCount != static_cast<int32_t>(state.MXTable.size()) || best != state.BestMXHost)
        std::abort();
    if (state.MXTable.empty() != best.empty() || (!best.empty() && state.MXTable.front().Host != best))
        std::abort();
    for (std::size_t i = 0; i < state.MXTable.size(); ++i) {
        if (MailEncoding::TrimSpaces(state.MXTable[i].Host).empty())
            std::abort();
        if (i > 0 && state.MXTable[i - 1].Preference > state.MXTable[i].Preference)
            std::abort();
    }
    return 0;
}
