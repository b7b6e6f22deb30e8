#pragma once

#include <cstdint>
#include <string_view>

namespace platform::media {

// The flag of sndPlaySound that the program passes: the sound is a wave file
// image in memory. Without SND_ASYNC the call plays synchronously.
inline constexpr uint32_t SND_MEMORY = 4;

// Plays the wave file image once on the default sound device and returns
// when it has played. True when it played; false, silently and at once, when
// the flags lack SND_MEMORY, the image is no playable wave (ReadWaveImage)
// or no device takes it.
bool sndPlaySound(std::string_view sound, uint32_t flags);

} // namespace platform::media
