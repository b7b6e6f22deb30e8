/*
 * Walks the chunks of a wave image once from front to back, keeping the format from "fmt " and
 * returning at the first "data" chunk. The samples stay a view into the caller's bytes, so those
 * must outlive the result. The little-endian readers check no bounds; the size tests before each
 * call do.
 */
#include "platform/media/WaveImage.h"

namespace platform::media {

namespace {

uint32_t le32(std::string_view bytes, size_t at)
{
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

uint16_t le16(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>(
        static_cast<uint8_t>(bytes[at]) | (static_cast<uint16_t>(static_cast<uint8_t>(bytes[at + 1])) << 8));
}

constexpr uint16_t kFormatPcm = 1;

} // namespace

std::optional<WaveImage> ReadWaveImage(std::string_view image)
{
    if (image.size() < 12 || image.substr(0, 4) != "RIFF" || image.substr(8, 4) != "WAVE")
        return std::nullopt;
    WaveImage wave;
    bool haveFormat = false;
    size_t at = 12;
    // Every chunk: four letters, a 32-bit size, the body, a pad byte after an odd size.
    while (image.size() - at >= 8) {
        const std::string_view id = image.substr(at, 4);
        const uint32_t size = le32(image, at + 4);
        at += 8;
        // Compared with the bytes left, because at + size could wrap where size_t has 32 bits.
        if (size > image.size() - at)
            return std::nullopt;
        const std::string_view body = image.substr(at, size);
        if (id == "fmt ") {
            if (size < 16 || le16(body, 0) != kFormatPcm)
                return std::nullopt;
            wave.channels = le16(body, 2);
            wave.samplesPerSec = le32(body, 4);
            wave.bitsPerSample = le16(body, 14);
            if (wave.channels < 1 || wave.channels > 2 || wave.samplesPerSec == 0
                || (wave.bitsPerSample != 8 && wave.bitsPerSample != 16))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            const size_t frame = static_cast<size_t>(wave.channels) * (wave.bitsPerSample / 8);
            // The format checks keep frame above zero. With 16-bit stereo a frame is 4 bytes, so a
            // 10-byte body gives 8.
            wave.data = body.substr(0, body.size() / frame * frame);
            return wave;
        }
        at += size;
        // A last chunk may lack its pad byte; stepping past the end would make image.size() - at
        // wrap in the loop condition.
        if (size % 2 != 0 && at < image.size())
            ++at;
    }
    return std::nullopt;
}

} // namespace platform::media
