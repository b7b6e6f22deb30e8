/*
 * Gathers bytes in memory and passes them to the replacement file in blocks; commit() comes last,
 * as it writes the remainder.
 */
#include "app/writers/GifFileOutput.h"

#include "platform/core/SystemError.h"

GifFileOutput::GifFileOutput(std::string target)
    : file_(std::move(target))
{
    buffer_.reserve(kBufferBytes);
    if (const int error = file_.open())
        platform::core::raiseSystemError(error);
}

void GifFileOutput::put(std::span<const uint8_t> bytes)
{
    for (const uint8_t b : bytes)
        put(b);
}

void GifFileOutput::flush()
{
    if (const int error = file_.write(buffer_.data(), buffer_.size()))
        platform::core::raiseSystemError(error);
    // Emptied only after a successful write; the reserved capacity stays.
    buffer_.clear();
}

void GifFileOutput::commit()
{
    flush();
    if (const int error = file_.commit())
        platform::core::raiseSystemError(error);
}
