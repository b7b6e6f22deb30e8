#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::media {

// The playable part of a RIFF/WAVE file image: uncompressed PCM of 8
// (unsigned) or 16 (signed, little-endian) bits a sample.
struct WaveImage {
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;
    // The samples of the "data" chunk, inside the image the view was made from.
    std::string_view data;
};

// The format and samples of a wave file image; none for anything else: no
// RIFF/WAVE header, no "fmt " chunk before "data", a format other than PCM
// of 1 or 2 channels at 8 or 16 bits, a rate of 0, or a chunk that runs past
// the image's end. A part frame at the end of the samples is left out.
std::optional<WaveImage> ReadWaveImage(std::string_view image);

} // namespace platform::media
